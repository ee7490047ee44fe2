#pragma once

#include <QObject>

// The ads analytics state. Placeholder: starts empty until the ads work lands.
class AdsViewModel final : public QObject {
    Q_OBJECT
public:
    explicit AdsViewModel(QObject* parent = nullptr);

Q_SIGNALS:
    void changed();
};
