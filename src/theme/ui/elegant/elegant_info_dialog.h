#pragma once

#include <QString>

#include <qcorotask.h>

class QWidget;

struct ElegantInfoDialogOptions {
    QString dismissLabel = QStringLiteral("OK");
};

// A notice with one button: the title, the body and a PrimaryButton labelled dismissLabel.
// Completes when the button is pressed (Enter presses it) or the dialog is dismissed (Escape, a
// tap outside). Counts as an open modal while it is up.
QCoro::Task<void> showElegantInfoDialog(QWidget* context, QString title, QString body,
                                        ElegantInfoDialogOptions options = {});
