#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "memory/FileMemory.h"
#include "memory/MemoryView.h"

class QTabWidget;
class QTableWidgetItem;

// The "Memory" window: what the open file holds besides its tones, one tab per
// area (patches, timbres, rhythm setup, system, temporary areas), painted from
// the decoded memory the viewer hands it. Values out of range are red; a
// double-click on a reference to one of the file's own tones asks the viewer
// to show that tone.
class MemoryWindow : public QWidget {
public:
    explicit MemoryWindow(QWidget* parent = nullptr);

    // Called with the tone number 1..64 of an `i` reference double-clicked.
    void SetToneAction(std::function<void(int)> action) { showTone_ = std::move(action); }

    // Shows `memory` of the file `fileName` (UTF-8). A tab's tables are
    // filled when it is first shown: most users look at one or two tabs, and
    // thousands of cells cost the window its opening time.
    void SetMemory(const FileMemory& memory, const std::string& fileName);

    // Shows the window, beside `viewer` the first time (over it on a small
    // screen); Escape closes it.
    void ShowBeside(const QWidget* viewer);

private:
    void Clear();
    void FillTab(int index);
    void CellDoubleClicked(QTableWidgetItem* item);

    QTabWidget* tabsMemory;
    std::vector<MemoryTab> tabs_;
    std::vector<bool> filled_;
    std::function<void(int)> showTone_;
    bool placed_ = false;
};
