// A chain of tree widget items, each the only child of the one before, deeper than a call per level
// would find stack for on the GUI thread (8 MiB, gone at 250,000 levels once a frame takes 34 bytes). Qt
// builds, shows and walks such a chain; item paths and indexes of it must be found without such calls.
//
// Threading: build and take apart on the GUI thread.
#pragma once

#include <algorithm>
#include <string>

#include <QString>
#include <gtest/gtest.h>
#include <QTreeWidget>

constexpr int kItemChainDepth = 250000;

// The chain's items are named by their level ("0" for the top-level item); it is added to the tree as
// one top-level item. Returns the deepest item.
inline QTreeWidgetItem* BuildItemChain(QTreeWidget* tree, int depth = kItemChainDepth)
{
    // Made before it joins the tree, so that the tree takes the whole chain in one insertion.
    auto* top = new QTreeWidgetItem(QStringList{QStringLiteral("0")});
    QTreeWidgetItem* deepest = top;
    for (int level = 1; level < depth; ++level)
        deepest = new QTreeWidgetItem(deepest, QStringList{QString::number(level)});
    tree->addTopLevelItem(top);
    return deepest;
}

// Deletes the chain from its deepest item up: deleting the top-level item would have Qt delete its
// children one call deeper per level.
inline void DeleteItemChain(QTreeWidgetItem* deepest)
{
    while (QTreeWidgetItem* parent = deepest->parent()) {
        delete parent->takeChild(parent->indexOfChild(deepest));
        deepest = parent;
    }
    delete deepest;
}

// The path text of the chain's item at `level`: "0|1|...|level".
inline std::string ItemChainPathText(int level)
{
    std::string text = "0";
    for (int n = 1; n <= level; ++n)
        text += "|" + std::to_string(n);
    return text;
}

// Compares texts too long to print whole: a difference is reported by its place.
inline void ExpectSameLongText(const std::string& actual, const std::string& expected)
{
    const size_t common = std::min(actual.size(), expected.size());
    const size_t at = static_cast<size_t>(
        std::mismatch(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(common), expected.begin()).first -
        actual.begin());
    EXPECT_TRUE(at == common && actual.size() == expected.size())
        << "lengths " << actual.size() << " and " << expected.size() << ", first difference at " << at << ": \""
        << actual.substr(at, 40) << "\" against \"" << expected.substr(at, 40) << "\"";
}
