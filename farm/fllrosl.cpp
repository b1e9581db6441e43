#include "farm/fllrosl.h"
#include "common/guard.h"
#include "data/fdb.h"
#include "data/paths.h"
#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

Tlrosl* lrosl = nullptr;

namespace {

// Nodes sort alphabetically as in Polish (Ł after L, Ś after S), whatever the system.
class PlantNode : public QTreeWidgetItem
{
public:
    explicit PlantNode(const QString& text) : QTreeWidgetItem(QStringList {text}, UserType) {}
    bool operator<(const QTreeWidgetItem& other) const override
    {
        static const QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
        return collator.compare(text(0), other.text(0)) < 0;
    }
};

QTreeWidgetItem* nextSibling(const QTreeWidget* tree, QTreeWidgetItem* node)
{
    if (QTreeWidgetItem* p = node->parent()) {
        const int i = p->indexOfChild(node);
        return i + 1 < p->childCount() ? p->child(i + 1) : nullptr;
    }
    const int i = tree->indexOfTopLevelItem(node);
    return i + 1 < tree->topLevelItemCount() ? tree->topLevelItem(i + 1) : nullptr;
}

void appendLines(const QTreeWidgetItem* node, int depth, std::vector<gz::rosl::TreeLine>& out)
{
    out.push_back({depth, node->text(0)});
    for (int i = 0; i < node->childCount(); ++i)
        appendLines(node->child(i), depth + 1, out);
}

} // namespace

Tlrosl::Tlrosl(QWidget* parent) : gz::ModalWindow(parent)
{
    setObjectName(u"lrosl"_s);
    setWindowTitle(u"Gatunki roślin"_s);
    auto* v = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setAccessibleName(u"Gatunki roślin"_s);
    m_tree->setColumnCount(1);
    m_tree->header()->hide();
    // The program never saves node texts, so editing them in place would only mislead.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The tree lies on the window's face colour, whatever the look gives list views.
    m_tree->setStyleSheet(u"QTreeView { background: transparent; border: 1px solid #a9bccb; }"_s);
    v->addWidget(m_tree, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* ok = gz::makeButton(this, u"Ok"_s, u"AdvGlowButton1"_s, [this] { AdvGlowButton1Click(); });
    bottom->addWidget(ok);
    v->addLayout(bottom);
    setTabOrder(m_tree, ok);
    resize(481, 524);

    buildBuiltInTree();
    FormCreate();
}

void Tlrosl::FormCreate()
{
    try {
        loadTree(gz::appFile(u"rdata"_s));
    } catch (const std::exception& e) {
        // Shown during start-up; the program goes on with what the tree holds.
        gz::showError(nullptr, QString::fromUtf8(e.what()));
    }
}

QTreeWidgetItem* Tlrosl::addNode(QTreeWidgetItem* parent, const QString& text)
{
    auto* node = new PlantNode(text);
    if (parent)
        parent->addChild(node);
    else
        m_tree->addTopLevelItem(node);
    return node;
}

void Tlrosl::sortTree()
{
    // Each node's children in turn, from a list of nodes still to sort rather than by
    // recursion, so the stack does not grow with the depth of the tree.
    std::vector<QTreeWidgetItem*> todo {m_tree->invisibleRootItem()};
    while (!todo.empty()) {
        QTreeWidgetItem* node = todo.back();
        todo.pop_back();
        node->sortChildren(0, Qt::AscendingOrder);
        for (int i = 0; i < node->childCount(); ++i)
            if (node->child(i)->childCount() > 0)
                todo.push_back(node->child(i));
    }
}

void Tlrosl::buildBuiltInTree()
{
    struct Group {
        const char16_t* name;
        std::vector<Group> sub;
    };
    const std::vector<Group> groups {
        {u"Mieszanki", {}},
        {u"Ozdobne", {{u"Drzewa I Krzewy", {}}, {u"Zielne", {}}}},
        {u"Rolnicze",
         {{u"Burak", {}},
          {u"Oleiste, Włókniste I Rośliny Specjalne", {}},
          {u"Pastewne", {{u"Motylkowate Drobnonasienne", {}}, {u"Strączkowe", {}}, {u"Trawy", {}}}},
          {u"Rośliny Lekarskie I Przyprawowe", {}},
          {u"Rośliny Oleiste, Włókniste I Przemysłowe Specjalne", {}},
          {u"Zbożowe", {}},
          {u"Ziemniak", {}}}},
        {u"Sadownicze", {{u"Drzewa Owocowe", {}}, {u"Podkładki", {}}, {u"Rośliny Jagodowe", {}}}},
        {u"Warzywne",
         {{u"Cebulowe", {}},
          {u"Dyniowate", {}},
          {u"Inne", {}},
          {u"Kapustne", {}},
          {u"Liściowe I Korzeniowe", {}},
          {u"Rośliny Psiankowate", {}},
          {u"Rzepowate", {}}}},
    };
    m_tree->clear();
    std::function<void(QTreeWidgetItem*, const std::vector<Group>&)> add = [&](QTreeWidgetItem* parent,
                                                                               const std::vector<Group>& gs) {
        for (const Group& g : gs)
            add(addNode(parent, QString::fromUtf16(g.name)), g.sub);
    };
    add(nullptr, groups);
    sortTree();
}

void Tlrosl::loadTree(const QString& path)
{
    // Read first: a file that cannot be read leaves the tree as it is.
    const std::vector<gz::rosl::TreeLine> lines = gz::rosl::readTreeFile(path);
    m_tree->clear();
    QTreeWidgetItem* last = nullptr;
    int p = 0; // depth of the node added last
    for (const gz::rosl::TreeLine& line : lines) {
        if (!last) {
            last = addNode(nullptr, line.text);
            p = 0;
            continue;
        }
        const int d = line.depth;
        // More than one level below the line before, or deeper than any plant group goes
        // (and than the tree may grow and still be shown and sorted).
        if (d > p + 1 || d >= kMaxTreeDepth) {
            sortTree(); // the nodes read so far stay, in order
            throw std::runtime_error(
                u"Invalid level (%1) for item \"%2\""_s.arg(QString::number(d), line.text).toStdString());
        }
        if (d == p) {
            last = addNode(last->parent(), line.text);
        } else if (d == p + 1) {
            last = addNode(last, line.text);
        } else {
            QTreeWidgetItem* sibling = last;
            for (int k = p; k > d; --k)
                sibling = sibling->parent();
            last = addNode(sibling->parent(), line.text);
        }
        p = d;
    }
    sortTree();
}

std::vector<gz::rosl::TreeLine> Tlrosl::treeLines() const
{
    std::vector<gz::rosl::TreeLine> out;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        appendLines(m_tree->topLevelItem(i), 0, out);
    return out;
}

void Tlrosl::saveTree(const QString& path) const
{
    gz::rosl::writeTreeFile(path, treeLines());
}

QTreeWidgetItem* Tlrosl::GetItemByName(const QString& name, QTreeWidgetItem* start) const
{
    // The whole text is compared: a group whose name is long must be found as well.
    for (QTreeWidgetItem* node = start ? start : m_tree->topLevelItem(0); node; node = nextSibling(m_tree, node)) {
        if (node->text(0) == name)
            return node;
        if (node->childCount() > 0)
            if (QTreeWidgetItem* found = GetItemByName(name, node->child(0)))
                return found;
    }
    return nullptr;
}

void Tlrosl::AdvGlowButton1Click()
{
    done(QDialog::Accepted);
}

void Tlrosl::AdvGlowButton2Click()
{
    gz::Dataset* ds = fdb->qrosl;
    QTreeWidgetItem* selected = m_tree->topLevelItem(0);
    m_tree->setCurrentItem(selected);
    try {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const QString poziom = ds->value(u"poziom"_s).toString();
            const QString nazwa = ds->value(u"nazwa"_s).toString();
            const QString nazwal = ds->value(u"nazwal"_s).toString();
            if (poziom.isEmpty())
                throw std::runtime_error(
                    u"Gatunek \"%1 %2\" nie ma grupy: kolumna poziom jest pusta."_s.arg(nazwa, nazwal).toStdString());
            const QString group = poziom.split(u'|').last();
            if (QTreeWidgetItem* found = GetItemByName(group)) {
                selected = found;
                m_tree->setCurrentItem(selected);
            }
            // A species whose group is missing is left out.
            if (selected && selected->text(0) == group)
                addNode(selected, nazwa + u' ' + nazwal);
        }
    } catch (...) {
        sortTree();
        throw;
    }
    sortTree();
}

void Tlrosl::AdvGlowButton3Click()
{
    saveTree(gz::appFile(u"rdata"_s));
}
