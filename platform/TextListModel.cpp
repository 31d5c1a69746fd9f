/*
 * Serves the texts of a list to Qt views, turning one into a string only when its row is asked
 * for.
 */
#include "platform/TextListModel.h"

void TextListModel::setTexts(TextList texts)
{
    beginResetModel();
    m_texts = std::move(texts);
    endResetModel();
}

int TextListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is an item, and items of a flat list have no children.
    return parent.isValid() ? 0 : m_texts.size();
}

QVariant TextListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_texts.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_texts.at(index.row()).toString();
}
