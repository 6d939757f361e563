#pragma once

#include <QListView>
#include <QStringList>
#include <string>
#include <string_view>

class QStringListModel;

// The viewer's Memo1, the error list under the tone panel. A library that is all damage gives some
// 650,000 lines; a text editor needs seconds and most of a gigabyte to take
// them in, while a list of uniform lines takes them at once. Every line stays
// editable in place: double-click it, or start typing on it.
class ErrorListView : public QListView {
public:
    explicit ErrorListView(QWidget* parent = nullptr);

    void Clear();
    void AppendLine(const QString& line);
    // Appends the lines of Latin-1 `text`, each ended by '\n'.
    void AppendLatin1Lines(std::string_view text);
    void SetTextColor(const QColor& color);
    // Focus on the list, its first line current, nothing selected, scrolled to the top.
    void FocusStart();

    // Every line as it stands, the user's edits included.
    QStringList Lines() const;
    int LineCount() const;
    // The lines as a text file holds them: Latin-1, each ended by CR LF.
    std::string Latin1TextWithCrLf() const;

private:
    QStringListModel* model_;
};
