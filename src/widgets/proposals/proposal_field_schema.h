#pragma once

#include <QString>

#include <functional>

class QWidget;

// One field block of a proposal card: its key (which also keys the field's error), the label
// shown in capitals, an optional line of explanation under it, and the function that builds
// the field's control (an editor or a read-only value) for the given context.
struct ProposalFieldSchema {
    QString key;
    QString label;
    QString description;
    std::function<QWidget*(QWidget* context)> builder;
};
