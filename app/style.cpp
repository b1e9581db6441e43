#include "app/style.h"
#include <QApplication>
#include <QFont>

// The pictures live in the program's library; they are made known before the look needs them.
static void initStyleResources()
{
    Q_INIT_RESOURCE(style);
}

using namespace Qt::Literals::StringLiterals;

namespace gz {

void applyIcebergClassico(QApplication& app)
{
    initStyleResources();
    QFont f(u"Tahoma"_s, 8);
    f.setFamilies({u"Tahoma"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s});
    app.setFont(f);
    app.setStyle(u"Fusion"_s);
    app.setStyleSheet(uR"(
QMainWindow, QDialog { background: #eef3f7; }
QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7fafc, stop:1 #dbe6ee);
           border-bottom: 1px solid #b7c8d6; }
QMenuBar::item { padding: 4px 10px; background: transparent; }
QMenuBar::item:selected { background: #c9dbe9; border-radius: 3px; }
QMenu { background: #fbfdfe; border: 1px solid #a9bccb; }
QMenu::item { padding: 4px 22px 4px 18px; }
QMenu::item:selected { background: #cfe0ee; color: #102838; }
QMenu::item:disabled { color: #9aa7b1; }
QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfefe, stop:1 #d6e2eb);
              border: 1px solid #9fb4c4; border-radius: 4px; padding: 4px 12px; min-height: 18px; outline: none; }
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #c3d7e6); }
QPushButton:pressed { background: #b4cbdc; }
QPushButton:focus { border: 1px solid #3f7fae; }
QPushButton:disabled { color: #9aa7b1; }
QTableView { background: #ffffff; alternate-background-color: #f3f7fa; gridline-color: #d5e0e8;
             selection-background-color: #bcd4e6; selection-color: #0d2333; }
QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fb, stop:1 #dae5ed);
                       border: 0; border-right: 1px solid #b9cad7; border-bottom: 1px solid #b9cad7;
                       padding: 3px; font-weight: bold; }
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QComboBox {
    background: #ffffff; border: 1px solid #a9bccb; border-radius: 3px; padding: 2px; }
QLineEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QComboBox:focus {
    border: 1px solid #3f7fae; }
QSpinBox, QDoubleSpinBox, QDateEdit { padding-right: 17px; }
QSpinBox::up-button, QDoubleSpinBox::up-button, QDateEdit::up-button,
QSpinBox::down-button, QDoubleSpinBox::down-button, QDateEdit::down-button {
    subcontrol-origin: padding; width: 16px; border-left: 1px solid #a9bccb;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfefe, stop:1 #dbe6ee); }
QSpinBox::up-button, QDoubleSpinBox::up-button, QDateEdit::up-button {
    subcontrol-position: top right; border-top-right-radius: 3px; }
QSpinBox::down-button, QDoubleSpinBox::down-button, QDateEdit::down-button {
    subcontrol-position: bottom right; border-bottom-right-radius: 3px; }
QSpinBox::up-arrow, QDoubleSpinBox::up-arrow, QDateEdit::up-arrow {
    image: url(:/style/arrow-up.xpm); width: 9px; height: 5px; }
QSpinBox::down-arrow, QDoubleSpinBox::down-arrow, QDateEdit::down-arrow {
    image: url(:/style/arrow-down.xpm); width: 9px; height: 5px; }
QSpinBox::up-arrow:off, QDoubleSpinBox::up-arrow:off, QDateEdit::up-arrow:off,
QSpinBox::up-arrow:disabled, QDoubleSpinBox::up-arrow:disabled, QDateEdit::up-arrow:disabled {
    image: url(:/style/arrow-up-off.xpm); }
QSpinBox::down-arrow:off, QDoubleSpinBox::down-arrow:off, QDateEdit::down-arrow:off,
QSpinBox::down-arrow:disabled, QDoubleSpinBox::down-arrow:disabled, QDateEdit::down-arrow:disabled {
    image: url(:/style/arrow-down-off.xpm); }
QSpinBox::up-button:hover, QDoubleSpinBox::up-button:hover, QDateEdit::up-button:hover,
QSpinBox::down-button:hover, QDoubleSpinBox::down-button:hover, QDateEdit::down-button:hover { background: #c9dbe9; }
QSpinBox::up-button:pressed, QDoubleSpinBox::up-button:pressed, QDateEdit::up-button:pressed,
QSpinBox::down-button:pressed, QDoubleSpinBox::down-button:pressed, QDateEdit::down-button:pressed { background: #b4cbdc; }
QComboBox::drop-down, QDateEdit::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 16px;
    border-left: 1px solid #a9bccb; border-top-right-radius: 3px; border-bottom-right-radius: 3px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfefe, stop:1 #dbe6ee); }
QComboBox::drop-down:hover, QDateEdit::drop-down:hover { background: #c9dbe9; }
QComboBox::down-arrow, QDateEdit::down-arrow { image: url(:/style/arrow-down.xpm); width: 9px; height: 5px; }
QComboBox::down-arrow:disabled, QDateEdit::down-arrow:disabled { image: url(:/style/arrow-down-off.xpm); }
QComboBox { selection-background-color: #bcd4e6; selection-color: #0d2333; }
QComboBox QAbstractItemView { background: #ffffff; selection-background-color: #bcd4e6; selection-color: #0d2333; }
QTabWidget::pane { border: 1px solid #a9bccb; background: #f7fafc; }
QTabBar::tab { background: #dbe6ee; border: 1px solid #a9bccb; padding: 4px 12px; margin-right: 1px; }
QTabBar::tab:selected { background: #f7fafc; border-bottom-color: #f7fafc; }
QTreeView { background: #ffffff; selection-background-color: #bcd4e6; selection-color: #0d2333; }
)"_s);
}

} // namespace gz
