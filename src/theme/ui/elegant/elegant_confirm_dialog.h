#pragma once

#include <QString>

#include <qcorotask.h>

#include <optional>

class QWidget;

struct ElegantConfirmOptions {
    QString body;
    // Shown instead of the body text when set; the dialog takes ownership.
    QWidget* bodyWidget = nullptr;
    QString cancelLabel = QStringLiteral("Cancel");
    // For an act that cannot be undone (delete, remove, archive): the confirming button takes
    // the danger variant (ButtonStyles::danger), and Cancel is the default: it has the focus
    // when the dialog opens and Enter runs it.
    bool destructive = false;
};

// A confirmation: the title, the body (or bodyWidget), and the cancelling TextActionButton
// before the confirming PrimaryButton, aligned to the end. Resolves to true (confirmed), false
// (cancelled) or nothing (Escape or a tap outside): treat anything but true as "no". Enter runs
// the confirming button, or Cancel in the destructive variant. Counts as an open modal while it
// is up.
QCoro::Task<std::optional<bool>> showElegantConfirm(QWidget* context, QString title,
                                                    QString confirmLabel,
                                                    ElegantConfirmOptions options = {});
