#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a batch body gives the keep-or-drop table for one proposed item. Read-only.
struct BatchProposalRow {
    QString title;
    // Shown as a small neutral chip beside the title.
    std::optional<QString> tag;
    std::optional<QString> subtitle;
    // Shown under the row while it is unfolded; a row without any has nothing to unfold.
    QStringList detailLines;
    // Provider keys; those with an icon are shown as small marks, the others are skipped.
    QStringList platforms;
};
