#pragma once
#include "common/windows.h"
#include <QVariant>
#include <optional>

// "Lista działek": the farm's cadastral plots. Also the plot picker of the field works:
// whatever plot is current when the list closes is the chosen one.
class Tldzial : public gz::ListWindow
{
    Q_OBJECT
public:
    explicit Tldzial(QWidget* parent = nullptr);

    // What a caller copies from the chosen plot; values keep their nulls.
    struct Plot {
        QVariant id;
        QVariant nr;
        QVariant pow2;
    };
    // Shows the list modally; when it closes, the plot then current, if the list holds any.
    std::optional<Plot> choosePlot();
    // The current plot of the list's dataset, if it holds any.
    std::optional<Plot> chosenPlot() const;

    void setDefaults() override; // the new plot's id from the identifier counter
};

extern Tldzial* ldzial;
