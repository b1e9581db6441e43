#pragma once

namespace gz {

// The main window's only state that other windows read and set: `nowa`, 1 while the
// document editor works on a new document. It is kept here, below the windows, so that
// they reach it without depending on the main window; `Tgl::nowa` is the same value.
struct MainWindowState {
    int nowa = 0;
};
MainWindowState& mainWindowState();

} // namespace gz
