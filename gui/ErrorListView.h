#pragma once

#include <QListView>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

class QStringListModel;

// The viewer's Memo1, the error list under the tone panel. A library that is all damage gives some
// 650,000 lines; a text editor needs seconds and most of a gigabyte to take
// them in, while a list of uniform lines takes them at once. It still edits
// like the text box it stands for: a line is retyped in place (double-click
// it, or start typing on it), many lines are selected with Shift, Ctrl and
// Ctrl+A, copied as text with Ctrl+C and removed with Delete, and Enter at
// the end of an edited line opens a new line after it.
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
    // The lines as the saved file holds them, each ended by CR LF: Latin-1
    // when every character fits, else UTF-8 behind a byte-order mark.
    std::string FileText() const;

    // The selected lines in list order, each ended by a line feed, as a
    // text box copies them.
    QString SelectedText() const;
    void RemoveSelectedLines();
    // A new empty line after the current one, being edited.
    void AddLineAfterCurrent();

    // Width in pixels of the widest line held so far: every line has room
    // for it, so the list scrolls sideways to the end of any line.
    int WidestLine() const { return widest_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<int> SelectedRows() const;
    void Measure(const QString& line);
    void Widen(int width);

    QStringListModel* model_;
    int widest_ = 0;
};
