#pragma once

#include "platform/TextList.h"

#include <QAbstractListModel>

// A list model over a TextList, for a combo box of many items: each item is made when a view asks.
class TextListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    const TextList& texts() const { return m_texts; }
    // Replaces every item (one model reset).
    void setTexts(TextList texts);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    TextList m_texts;
};
