#pragma once

#include "utils/timestamp.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

// One note of the user, with the preview and age texts the note lists show.
class Note final {
public:
    struct Fields {
        QString id = {};
        QString title = {};
        QString content = {};
        QString ownerId = {};
        QString userId = {};
        QStringList tags = {};
        bool isPrivate = false;
        Timestamp createdAt = {};
        Timestamp updatedAt = {};
        QStringList playbookTags = {};
    };

    explicit Note(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "createdAt" and "updatedAt" are required.
    [[nodiscard]] static Note fromJson(const nlohmann::ordered_json& json);
    // All ten keys in declaration order.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // The first 100 UTF-16 code units followed by "..." when the content is longer; else the
    // content unchanged.
    [[nodiscard]] QString contentPreview() const;
    // "3d ago", "5h ago", "12m ago" or "Just now", against the clock at each call; a note
    // created in the future is "Just now".
    [[nodiscard]] QString formattedCreatedAt() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& content() const { return m_f.content; }
    [[nodiscard]] const QString& ownerId() const { return m_f.ownerId; }
    [[nodiscard]] const QString& userId() const { return m_f.userId; }
    [[nodiscard]] const QStringList& tags() const { return m_f.tags; }
    [[nodiscard]] bool isPrivate() const { return m_f.isPrivate; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }
    [[nodiscard]] const QStringList& playbookTags() const { return m_f.playbookTags; }

private:
    Fields m_f;
};
