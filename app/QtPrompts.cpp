#include "app/QtPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

namespace {

// "Name|*.ext" as Qt writes a filter: "Name (*.ext)".
QString QtFilter(const std::string& filter)
{
    const QString text = QString::fromStdString(filter);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0) return text;
    return text.left(bar) + QStringLiteral(" (") + text.mid(bar + 1) + QLatin1Char(')');
}

QWidget* ActiveWindow()
{
    return QApplication::activeWindow();
}

}  // namespace

std::optional<std::string> QtPrompts::AskOpenFile(const OpenDialogSpec& request)
{
    QFileDialog dialog(ActiveWindow(), QStringLiteral("Open"), QString::fromStdString(request.initialDir), QtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A name typed without an extension gets the kind's own.
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return QFile::encodeName(files.front()).toStdString();
}

void QtPrompts::ShowMessage(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QString::fromStdString(text),
                    QMessageBox::Ok, ActiveWindow());
    // A file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtPrompts::ShowError(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QString::fromStdString(text), QMessageBox::Ok,
                    ActiveWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::unique_ptr<QPrinter> QtPrompts::DefaultPrinter()
{
    // Without any printer Qt would quietly hand out a PDF writer with no
    // file name; the user must hear that nothing can be printed instead.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) return nullptr;
    return std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
}

void QtPrompts::OpenAddress(const std::string& address)
{
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}
