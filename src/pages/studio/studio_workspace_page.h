#pragma once

#include "services/studio/manuscript_open_payload.h"

#include <QString>
#include <QWidget>

// The studio workspace of one markdown document or manuscript, opened by its file id with
// what the opener already knows (the project it belongs to). Until the studio editors arrive
// it shows what it was opened with.
class StudioWorkspacePage final : public QWidget {
    Q_OBJECT
public:
    StudioWorkspacePage(QString fileId, ManuscriptOpenPayload payload, QWidget* parent = nullptr);

    [[nodiscard]] const QString& fileId() const { return m_fileId; }
    [[nodiscard]] const ManuscriptOpenPayload& payload() const { return m_payload; }

private:
    QString m_fileId;
    ManuscriptOpenPayload m_payload;
};
