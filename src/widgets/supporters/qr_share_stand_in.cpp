#include "widgets/supporters/qr_share_stand_in.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

#include <qcorosignal.h>

#include <stdexcept>

namespace QrShareStandIn {

QCoro::Task<QrShareResult> saveAs(QWidget* parent, QString path)
{
    QPointer<QFileDialog> dialog =
        new QFileDialog(parent ? parent->window() : nullptr, QStringLiteral("Save as…"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("PNG image (*.png)"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog->selectFile(QStringLiteral("My Keld Card.png"));
    auto finishing = qCoro(dialog.data(), &QDialog::finished);
    dialog->open();
    const int result = co_await std::move(finishing);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        co_return QrShareResult::dismissed;
    }
    const QString target = dialog->selectedFiles().constFirst();
    // The dialog asked before replacing a file that was there.
    if (QFile::exists(target)) {
        QFile::remove(target);
    }
    if (!QFile::copy(path, target)) {
        throw std::runtime_error("The QR code could not be saved there.");
    }
    co_return QrShareResult::success;
}

} // namespace QrShareStandIn
