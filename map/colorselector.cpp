/*
 * Offers colours in a popup under a tool button and shows the current choice as the button's icon.
 * The popup is built once in the constructor and only shown and hidden afterwards. The squares,
 * the automatic button and an accepted colour dialog all end in choose(), which stores the choice,
 * repaints the icon and emits selected().
 */
#include "map/colorselector.h"
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gz {

// The order of the list is part of the layout: an entry's index gives both its object name and its
// grid cell, so an insertion shifts every later square.
const std::vector<ColorSelector::Swatch>& ColorSelector::swatches()
{
    // Eight columns by five rows: dark shades on top, light ones at the bottom.
    static const std::vector<Swatch> all {
        {QColor(0x00, 0x00, 0x00), u"czarny"_s},           {QColor(0x99, 0x33, 0x00), u"brązowy"_s},
        {QColor(0x33, 0x33, 0x00), u"oliwkowy"_s},         {QColor(0x00, 0x33, 0x00), u"ciemnozielony"_s},
        {QColor(0x00, 0x33, 0x66), u"ciemnomorski"_s},     {QColor(0x00, 0x00, 0x80), u"granatowy"_s},
        {QColor(0x33, 0x33, 0x99), u"indygo"_s},           {QColor(0x33, 0x33, 0x33), u"grafitowy"_s},
        {QColor(0x80, 0x00, 0x00), u"ciemnoczerwony"_s},   {QColor(0xff, 0x66, 0x00), u"pomarańczowy"_s},
        {QColor(0x80, 0x80, 0x00), u"ciemnożółty"_s},      {QColor(0x00, 0x80, 0x00), u"zielony"_s},
        {QColor(0x00, 0x80, 0x80), u"morski"_s},           {QColor(0x00, 0x00, 0xff), u"niebieski"_s},
        {QColor(0x66, 0x66, 0x99), u"szaroniebieski"_s},   {QColor(0x80, 0x80, 0x80), u"szary"_s},
        {QColor(0xff, 0x00, 0x00), u"czerwony"_s},         {QColor(0xff, 0x99, 0x00), u"jasnopomarańczowy"_s},
        {QColor(0x99, 0xcc, 0x00), u"limonkowy"_s},        {QColor(0x33, 0x99, 0x66), u"zieleń morska"_s},
        {QColor(0x33, 0xcc, 0xcc), u"akwamaryna"_s},       {QColor(0x33, 0x66, 0xff), u"jasnoniebieski"_s},
        {QColor(0x80, 0x00, 0x80), u"fioletowy"_s},        {QColor(0x99, 0x99, 0x99), u"jasnoszary"_s},
        {QColor(0xff, 0x00, 0xff), u"różowy"_s},           {QColor(0xff, 0xcc, 0x00), u"złoty"_s},
        {QColor(0xff, 0xff, 0x00), u"żółty"_s},            {QColor(0x00, 0xff, 0x00), u"jaskrawozielony"_s},
        {QColor(0x00, 0xff, 0xff), u"turkusowy"_s},        {QColor(0x00, 0xcc, 0xff), u"błękitny"_s},
        {QColor(0x99, 0x33, 0x66), u"śliwkowy"_s},         {QColor(0xc0, 0xc0, 0xc0), u"srebrny"_s},
        {QColor(0xff, 0x99, 0xcc), u"różany"_s},           {QColor(0xff, 0xcc, 0x99), u"beżowy"_s},
        {QColor(0xff, 0xff, 0x99), u"jasnożółty"_s},       {QColor(0xcc, 0xff, 0xcc), u"jasnozielony"_s},
        {QColor(0xcc, 0xff, 0xff), u"jasnoturkusowy"_s},   {QColor(0x99, 0xcc, 0xff), u"bladoniebieski"_s},
        {QColor(0xcc, 0x99, 0xff), u"lawendowy"_s},        {QColor(0xff, 0xff, 0xff), u"biały"_s},
    };
    return all;
}

namespace {
QIcon swatchIcon(const QColor& c, int size)
{
    QPixmap pm(size, size);
    // A new pixmap starts with undefined pixels, so it is cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::darkGray);
    p.setBrush(c);
    // A one-pixel outline reaches one pixel beyond the given width and height. With size 14 the
    // rectangle is 13 wide and its border covers pixels 0 to 13; passing 14 would cut off the
    // right and bottom edges.
    p.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pm);
}
} // namespace

ColorSelector::ColorSelector(QWidget* parent) : QToolButton(parent)
{
    setAccessibleName(u"Kolor"_s);
    connect(this, &QToolButton::clicked, this, &ColorSelector::dropDown);

    // Qt::Popup makes the frame a window of its own that closes on a click outside it, while this
    // button stays its parent and deletes it.
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(u"colorPopup"_s);
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(m_popup);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    auto* automatic = new QPushButton(u"Automatycznie"_s, m_popup);
    automatic->setObjectName(u"automatic"_s);
    automatic->setFlat(true);
    // An invalid colour alone could also mean that nothing has been chosen yet; the flag tells the
    // two apart.
    connect(automatic, &QPushButton::clicked, this, [this] { choose(QColor(), true); });
    v->addWidget(automatic);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const auto& all = swatches();
    for (int i = 0; i < int(all.size()); ++i) {
        auto* square = new QToolButton(m_popup);
        square->setObjectName(u"color%1"_s.arg(i));
        square->setAutoRaise(true);
        square->setIcon(swatchIcon(all[size_t(i)].color, 14));
        square->setIconSize(QSize(14, 14));
        square->setToolTip(all[size_t(i)].name);
        square->setAccessibleName(all[size_t(i)].name);
        square->setFocusPolicy(Qt::StrongFocus);
        // Copied for the lambda, which runs long after the loop index is gone.
        const QColor c = all[size_t(i)].color;
        connect(square, &QToolButton::clicked, this, [this, c] { choose(c, false); });
        // Square 19, "zieleń morska", lands in row 2, column 3, both counted from 0.
        grid->addWidget(square, i / 8, i % 8);
    }
    v->addLayout(grid);
    auto* more = new QPushButton(u"Więcej"_s, m_popup);
    more->setObjectName(u"more"_s);
    more->setFlat(true);
    connect(more, &QPushButton::clicked, this, &ColorSelector::chooseOther);
    v->addWidget(more);
    setIcon(swatchIcon(palette().color(QPalette::Button), 14));
}

void ColorSelector::dropDown()
{
    m_popup->adjustSize();
    // As a window of its own the popup is placed in screen coordinates, here with its top left
    // corner at the button's lower left.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
}

void ColorSelector::choose(const QColor& color, bool automatic)
{
    m_popup->hide();
    m_color = color;
    m_automatic = automatic;
    // The automatic choice has no colour to show, so the icon takes the button's own colour.
    setIcon(swatchIcon(color.isValid() ? color : palette().color(QPalette::Button), 14));
    // Emitted last, so that a slot reading selectedColor() or isAutomatic() sees the new choice.
    // Choosing the same colour again emits again.
    emit selected(color);
}

void ColorSelector::chooseOther()
{
    m_popup->hide();
    // The dialog starts from the current colour, or from white when there is none. Cancelling it
    // leaves colour, icon and flag as they were and emits nothing.
    QColorDialog dlg(m_color.isValid() ? m_color : QColor(Qt::white), window());
    dlg.setWindowTitle(u"Więcej kolorów"_s);
    if (dlg.exec() == QDialog::Accepted && dlg.selectedColor().isValid())
        choose(dlg.selectedColor(), false);
}

} // namespace gz
