#include "gui/MemoryWindow.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "gui/ListPlacement.h"
#include "gui/WidgetKit.h"
#include "gui/WindowKeys.h"
#include "io/Latin1.h"
#include "memory/MemoryTables.h"

namespace {

// A cell's tone to show on a double-click, when it refers to one the file holds.
constexpr int kToneRole = Qt::UserRole;

// What a musician reads first, whatever the table's byte order: the mode,
// the split and the tones a record plays, then its balance and level. The
// other columns follow in the table's order.
bool LeadColumn(const FieldRow& row)
{
    return row.key == "keyMode" || row.key == "splitPoint" || row.key == "tone" || row.key == "balance"
        || row.key == "level";
}

bool NamesATone(const FieldRow& row) { return row.form == FieldForm::ToneRef || row.form == FieldForm::RhythmTone; }

QString FromView(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// Names from the file are Latin-1; control bytes would draw wide.
QString ShownLatin1(const std::string& text) { return FromLatin1(BlankControlBytes(text)); }

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

void MarkOutOfRange(QTableWidgetItem* item) { item->setForeground(WindowColor::Red); }

QTableWidget* MakeTable(const char* name, const QStringList& captions, int rows)
{
    auto* table = new QTableWidget(rows, static_cast<int>(captions.size()));
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(captions);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    return table;
}

// Columns as wide as the widest text they hold, caption included. Measured
// from the texts with one font, where asking every cell for its size hint
// costs the window most of its opening time.
void FitColumns(QTableWidget* table)
{
    const QFontMetrics metrics(table->font());
    QHeaderView* header = table->horizontalHeader();
    const int padding = 2 * table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 12;
    for (int c = 0; c < table->columnCount(); ++c) {
        int width = header->sectionSizeHint(c);
        for (int r = 0; r < table->rowCount(); ++r)
            if (const QTableWidgetItem* item = table->item(r, c))
                width = std::max(width, metrics.horizontalAdvance(item->text()) + padding);
        header->resizeSection(c, width);
    }
    header->setStretchLastSection(true);
}

}  // namespace

MemoryWindow::MemoryWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("MemoryWindow"));
    setWindowTitle(QStringLiteral("Memory"));
    resize(900, 520);
    tabsMemory = new QTabWidget(this);
    tabsMemory->setObjectName(QStringLiteral("tabsMemory"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabsMemory);
    auto* keys = new WindowKeys(this);
    keys->Bind(Qt::Key_Escape, [this] { hide(); });
}

void MemoryWindow::Clear()
{
    while (tabsMemory->count() > 0) {
        QWidget* page = tabsMemory->widget(0);
        tabsMemory->removeTab(0);
        delete page;
    }
}

void MemoryWindow::SetMemory(const FileMemory& memory, const std::string& fileName)
{
    setUpdatesEnabled(false);
    Clear();
    setWindowTitle(QStringLiteral("Memory - ") + QString::fromStdString(fileName));
    if (memory.patches)
        AddRecordTab("tblPatches", QStringLiteral("Patches"), *memory.patches, PatchRows(), QStringLiteral("Patch"), true);
    if (memory.timbres)
        AddRecordTab("tblTimbres", QStringLiteral("Timbres"), *memory.timbres, TimbreRows(), QStringLiteral("Timbre"), false);
    if (memory.rhythm)
        AddRecordTab("tblRhythm", QStringLiteral("Rhythm"), *memory.rhythm, RhythmRows(), QStringLiteral("Key"), false);
    if (memory.system) AddSystemTab(*memory.system, memory.partialReserveOver);
    if (!memory.temporaryTones.empty()) AddTemporaryTab(memory.temporaryTones);
    setUpdatesEnabled(true);
}

void MemoryWindow::AddRecordTab(const char* name, const QString& title, const std::vector<MemoryRecord>& records,
                                         std::span<const FieldRow> rows, const QString& numberCaption, bool withNames)
{
    // Indexes into the table's rows, which are also the order of each record's fields.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_partition(order.begin(), order.end(), [rows](std::size_t i) { return LeadColumn(rows[i]); });

    const bool keys = rows.data() == RhythmRows().data();
    QStringList captions{numberCaption};
    if (keys) captions << QStringLiteral("Note");
    if (withNames) captions << QStringLiteral("Name");
    for (std::size_t i : order) {
        captions << FromView(rows[i].caption);
        if (NamesATone(rows[i])) captions << FromView(rows[i].caption) + QStringLiteral(" name");
    }

    QTableWidget* table = MakeTable(name, captions, static_cast<int>(records.size()));
    for (int r = 0; r < table->rowCount(); ++r) {
        const MemoryRecord& record = records[static_cast<std::size_t>(r)];
        int column = 0;
        table->setItem(r, column++, Cell(QString::fromStdString(record.number)));
        if (keys) table->setItem(r, column++, Cell(QString::fromStdString(MidiNoteName(std::stoi(record.number)))));
        if (withNames) table->setItem(r, column++, Cell(ShownLatin1(record.name)));
        for (std::size_t i : order) {
            const MemoryField& field = record.fields[i];
            QTableWidgetItem* value = Cell(QString::fromStdString(field.text));
            if (!field.inRange) MarkOutOfRange(value);
            table->setItem(r, column++, value);
            if (!NamesATone(*field.row)) continue;
            QTableWidgetItem* toneName = Cell(field.toneName ? ShownLatin1(*field.toneName) : QString());
            table->setItem(r, column++, toneName);
            // Only the file's own tones that it holds can come into the viewer.
            const auto own = InternalToneNumber(*field.row, record.bytes);
            if (own && field.toneName) {
                value->setData(kToneRole, *own);
                toneName->setData(kToneRole, *own);
                value->setToolTip(QStringLiteral("Double-click to show tone %1").arg(*own));
            }
        }
    }
    FitColumns(table);
    connect(table, &QTableWidget::itemDoubleClicked, this, &MemoryWindow::CellDoubleClicked);
    tabsMemory->addTab(table, title);
}

void MemoryWindow::AddSystemTab(const MemoryRecord& system, bool reserveOver)
{
    QTableWidget* table =
        MakeTable("tblSystem", {QStringLiteral("Setting"), QStringLiteral("Value")}, static_cast<int>(system.fields.size()));
    for (int r = 0; r < table->rowCount(); ++r) {
        const MemoryField& field = system.fields[static_cast<std::size_t>(r)];
        table->setItem(r, 0, Cell(FromView(field.row->caption)));
        QTableWidgetItem* value = Cell(QString::fromStdString(field.text));
        // Each part's reserve may be in range while together they ask for
        // more partials than the instrument has.
        const bool reserve =
            field.row->place >= kPartialReserveFirst && field.row->place < kPartialReserveFirst + kPartialReserveCount;
        if (!field.inRange || (reserve && reserveOver)) MarkOutOfRange(value);
        table->setItem(r, 1, value);
    }
    FitColumns(table);
    tabsMemory->addTab(table, QStringLiteral("System"));
}

void MemoryWindow::AddTemporaryTab(const std::vector<TemporaryTone>& tones)
{
    QTableWidget* table = MakeTable(
        "tblTemporary", {QStringLiteral("Part"), QStringLiteral("Name"), QStringLiteral("Out of range")},
        static_cast<int>(tones.size()));
    for (int r = 0; r < table->rowCount(); ++r) {
        const TemporaryTone& tone = tones[static_cast<std::size_t>(r)];
        table->setItem(r, 0, Cell(QString::number(tone.part)));
        QTableWidgetItem* name = Cell(ShownLatin1(tone.name));
        QStringList faults;
        for (const std::string& fault : tone.outOfRange) faults << QString::fromStdString(fault);
        if (!faults.isEmpty()) MarkOutOfRange(name);
        table->setItem(r, 1, name);
        QTableWidgetItem* list = Cell(faults.join(QStringLiteral(", ")));
        if (!faults.isEmpty()) MarkOutOfRange(list);
        table->setItem(r, 2, list);
    }
    FitColumns(table);
    tabsMemory->addTab(table, QStringLiteral("Temporary"));
}

void MemoryWindow::CellDoubleClicked(QTableWidgetItem* item)
{
    const QVariant tone = item->data(kToneRole);
    if (tone.isValid() && showTone_) showTone_(tone.toInt());
}

void MemoryWindow::ShowBeside(const QWidget* viewer)
{
    MoveOnceBeside(this, viewer, placed_);
    show();
    raise();
    activateWindow();
}
