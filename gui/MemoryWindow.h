#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "memory/FileMemory.h"

class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

// The "Memory" window: what the open file holds besides its tones, one tab per
// area (patches, timbres, rhythm setup, system, temporary tones), painted from
// the decoded memory the viewer hands it. Values out of range are red; a
// double-click on a reference to one of the file's own tones asks the viewer
// to show that tone.
class MemoryWindow : public QWidget {
public:
    explicit MemoryWindow(QWidget* parent = nullptr);

    // Called with the tone number 1..64 of an `i` reference double-clicked.
    void SetToneAction(std::function<void(int)> action) { showTone_ = std::move(action); }

    // Builds the tabs anew for `memory` of the file `fileName` (UTF-8).
    void SetMemory(const FileMemory& memory, const std::string& fileName);

    // Shows the window, beside `viewer` the first time (over it on a small
    // screen); Escape closes it.
    void ShowBeside(const QWidget* viewer);

private:
    void Clear();
    void AddRecordTab(const char* name, const QString& title, const std::vector<MemoryRecord>& records,
                               std::span<const FieldRow> rows, const QString& numberCaption, bool withNames);
    void AddSystemTab(const MemoryRecord& system, bool reserveOver);
    void AddTemporaryTab(const std::vector<TemporaryTone>& tones);
    void CellDoubleClicked(QTableWidgetItem* item);

    QTabWidget* tabsMemory;
    std::function<void(int)> showTone_;
    bool placed_ = false;
};
