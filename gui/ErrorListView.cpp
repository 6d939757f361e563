#include "gui/ErrorListView.h"

#include <QItemSelectionModel>
#include <QStringListModel>

#include "gui/WidgetKit.h"
#include "sound/FileWrite.h"

ErrorListView::ErrorListView(QWidget* parent) : QListView(parent), model_(new QStringListModel(this))
{
    setModel(model_);
    // Every line is one row of the same height, so the view never measures
    // the whole list.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
}

void ErrorListView::Clear() { model_->setStringList({}); }

void ErrorListView::AppendLine(const QString& line)
{
    const int row = model_->rowCount();
    model_->insertRows(row, 1);
    model_->setData(model_->index(row), line);
}

void ErrorListView::AppendLatin1Lines(std::string_view text)
{
    QStringList lines = model_->stringList();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.append(QString::fromLatin1(text.data() + start, static_cast<qsizetype>(end - start)));
        start = end + 1;
    }
    // One reset for the whole list: row by row, the view would re-lay out
    // after each of hundreds of thousands of inserts.
    model_->setStringList(lines);
}

void ErrorListView::SetTextColor(const QColor& color) { ::SetTextColor(this, color); }

void ErrorListView::FocusStart()
{
    setFocus();
    clearSelection();
    if (model_->rowCount() > 0) selectionModel()->setCurrentIndex(model_->index(0), QItemSelectionModel::NoUpdate);
    scrollToTop();
}

QStringList ErrorListView::Lines() const { return model_->stringList(); }

int ErrorListView::LineCount() const { return model_->rowCount(); }

std::string ErrorListView::Latin1TextWithCrLf() const
{
    const QStringList lines = model_->stringList();
    std::size_t size = 0;
    for (const QString& line : lines) size += static_cast<std::size_t>(line.size()) + 2;
    std::string text;
    text.reserve(size);
    for (const QString& line : lines) AppendCrLfLine(text, Latin1Bytes(line));
    return text;
}
