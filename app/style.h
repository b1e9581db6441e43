#pragma once
class QApplication;
namespace gz {
// The look of every window: "Iceberg Classico", light and cool blue-grey.
void applyIcebergClassico(QApplication& app);
}
