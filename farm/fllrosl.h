#pragma once
#include "common/windows.h"
#include "farm/frosl.h"
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// "Gatunki roślin": the plant groups and their species as a tree, read from "rdata" in the
// program's folder when the window is created. The tree is only shown, never saved by
// the user; two maintenance operations (no control offers them) produce "rdata".
class Tlrosl : public gz::ModalWindow
{
    Q_OBJECT
public:
    explicit Tlrosl(QWidget* parent = nullptr);

    // Loads "rdata"; a failure is shown in a message box and what was read stays.
    void FormCreate();

    // The plant groups the window holds from its design, kept when "rdata" cannot be read.
    void buildBuiltInTree();
    // Empties the tree and reads it from the file. Throws std::runtime_error when the file
    // cannot be read (the tree is then left as it was), or when a line is indented more
    // than one level below the line before or kMaxTreeDepth levels or more (the nodes read
    // so far stay).
    void loadTree(const QString& path);
    static constexpr int kMaxTreeDepth = 100;
    // Writes every node, parents before their children, as the file format describes.
    void saveTree(const QString& path) const;
    // The tree as file lines, in the order shown.
    std::vector<gz::rosl::TreeLine> treeLines() const;

    // The first node, from `start` (nullptr: the first top-level node) through its
    // following siblings and, depth first, their descendants, whose whole text equals `name`.
    QTreeWidgetItem* GetItemByName(const QString& name, QTreeWidgetItem* start = nullptr) const;

    void AdvGlowButton1Click(); // "Ok": closes the window
    // Maintenance: adds under its group a node for every species of `gatunki`.
    void AdvGlowButton2Click();
    // Maintenance: saves the tree to "rdata".
    void AdvGlowButton3Click();

    QTreeWidget* tree() const { return m_tree; }

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text);
    void sortTree();
    QTreeWidget* m_tree;
};

extern Tlrosl* lrosl;
