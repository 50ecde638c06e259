/*
 * Builds the artist tree one level at a time. BuildTreeGroups adds the top groups, each with a
 * placeholder child so it shows as expandable. Platenbak_Expand acts only on a node whose first
 * child is a placeholder, and reads the next level by the level of the node's key: group to
 * artists, artist to tracks, track to discs. FillNode then swaps the placeholder for the children
 * read. nodes_ maps each key to its item, so filling and lookup go by key alone. Clicking a disc
 * node opens the editor of its title.
 */
#include "catalogue/frmcdlist.h"

#include "catalogue/editoropening.h"
#include "catalogue/platenbak.h"
#include "catalogue/titledeletion.h"
#include "platform/db/connection.h"
#include "shell/cataloguefile.h"
#include "shell/errormessages.h"

#include <QTreeWidget>

// The artist tree: groups built by the rebuild, each level read on its first expansion.

QString frmCDList::NodeKey(const QTreeWidgetItem* node) { return node ? node->data(0, Qt::UserRole).toString() : QString(); }

QTreeWidgetItem* frmCDList::AddNode(QTreeWidgetItem* parent, const PlatenbakNode& node)
{
    // The key is kept in column 0 under UserRole, where NodeKey reads it back. A second node with
    // the same key replaces the first in nodes_.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Platenbak);
    item->setText(0, node.text);
    item->setData(0, Qt::UserRole, node.key);
    if (node.image != ImageNone)
        item->setIcon(0, ImgPlatenbak[node.image]);
    nodes_.insert(node.key, item);
    return item;
}

void frmCDList::BuildTreeGroups()
{
    // Both are cleared together, so nodes_ holds no item the tree has already deleted.
    Platenbak->clear();
    nodes_.clear();
    const QList<PlatenbakNode> groups = GroupNodes();
    QList<QTreeWidgetItem*> items;
    for (const PlatenbakNode& group : groups)
        items << AddNode(nullptr, group);
    for (int i = 0; i < groups.size(); ++i)
        AddNode(items[i], GroupPlaceholder(groups[i].key));
}

void frmCDList::FillNode(const QString& key, const QList<PlatenbakNode>& children, bool withPlaceholders)
{
    // A key that is no longer in the tree, such as one from before a rebuild, adds nothing.
    QTreeWidgetItem* parent = nodes_.value(key);
    if (!parent)
        return;
    const QString placeholder = PlaceholderKeyOf(key);
    // Deleting a QTreeWidgetItem also removes it from its parent, so the placeholder leaves the
    // tree as well as the map.
    if (QTreeWidgetItem* dummy = nodes_.take(placeholder))
        delete dummy;
    for (const PlatenbakNode& child : children) {
        QTreeWidgetItem* item = AddNode(parent, child);
        // Artist children get an artist placeholder and the rest get a track placeholder. Disc
        // children come with none, so they are leaves.
        if (withPlaceholders)
            AddNode(item, LevelOfKey(child.key) == PlatenbakLevel::Artist ? ArtistPlaceholder(child.key)
                                                                          : TrackPlaceholder(child.key));
    }
}

// The level is read before its placeholder goes, so a failing query leaves the node expandable.
void frmCDList::FillArtistNode(QTreeWidget*, const QString& TheKey)
{
    FillNode(TheKey, ArtistNodes(DbConnection(), TheKey), true);
}

void frmCDList::FillTrackNode(QTreeWidget*, const QString& TheKey)
{
    FillNode(TheKey, TrackNodes(DbConnection(), TheKey), true);
}

void frmCDList::FillCDNode(QTreeWidget*, const QString& TheKey)
{
    FillNode(TheKey, DiscNodes(DbConnection(), TheKey), false);
}

void frmCDList::Platenbak_Expand(QTreeWidgetItem* Node)
{
    // Once filled, the first child is no longer a placeholder, so each node is read at most once
    // per rebuild.
    if (!Node || Node->childCount() == 0 || !IsPlaceholderKey(NodeKey(Node->child(0))))
        return;
    const QString key = NodeKey(Node);
    try {
        switch (LevelOfKey(key)) {
        case PlatenbakLevel::Group: FillArtistNode(Platenbak, key); break;
        case PlatenbakLevel::Artist: FillTrackNode(Platenbak, key); break;
        case PlatenbakLevel::Track: FillCDNode(Platenbak, key); break;
        case PlatenbakLevel::None: break;
        }
    } catch (const db::DbError& e) {
        // Back to unexpanded: the placeholder is not shown as a child, and the next expansion
        // reads the level again.
        Node->setExpanded(false);
        ReportCatalogueFailure(e, DbConnection());
    }
}

void frmCDList::Platenbak_NodeClick(QTreeWidgetItem* Node)
{
    try {
        // A null node gives an empty key. A key with no title behind it, such as a group or
        // artist, opens nothing. frmCDRoot titles open the compilation editor and all others open
        // the album editor.
        if (const auto title = TitleOfDiscNode(DbConnection(), NodeKey(Node)))
            ShowEditorOf(title->editorName == QLatin1String("frmCDRoot") ? CompilationEditor : AlbumEditor, title->cdId);
    } catch (const db::DbError& e) {
        ReportCatalogueFailure(e, DbConnection());
    }
}
