#pragma once

#include "models/desktop_context_foreground_info.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The reply of one text capture of the window in front.
class CaptureResult final {
public:
    struct Fields {
        QString text;
        bool textTruncated = false;
        QString captureMethod = QStringLiteral("unknown");
        std::optional<QString> browserUrl = {};
        std::optional<QString> browserTabTitle = {};
        qint64 durationMs = 0;
        // Present when the capture failed.
        std::optional<QString> error = {};
        // The window that was read (or, when the capture failed because another window came to
        // the front, the window in front); absent when the native side does not say.
        std::optional<DesktopContextForegroundInfo> foreground = {};

        friend bool operator==(const Fields&, const Fields&) = default;
    };

    CaptureResult() = default;
    explicit CaptureResult(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // The failed result: no text, not truncated, method "error", 0 ms, no browser fields.
    [[nodiscard]] static CaptureResult failure(const QString& reason);

    // Absent keys read as their defaults ("unknown" for the method, 0 ms); "elementsVisited" (a
    // number) is checked and not kept. A value of another type throws JsonReadError.
    [[nodiscard]] static CaptureResult fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const Fields& fields() const { return m_f; }
    [[nodiscard]] const QString& text() const { return m_f.text; }
    [[nodiscard]] bool textTruncated() const { return m_f.textTruncated; }
    [[nodiscard]] const QString& captureMethod() const { return m_f.captureMethod; }
    [[nodiscard]] const std::optional<QString>& browserUrl() const { return m_f.browserUrl; }
    [[nodiscard]] const std::optional<QString>& browserTabTitle() const
    {
        return m_f.browserTabTitle;
    }
    [[nodiscard]] qint64 durationMs() const { return m_f.durationMs; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_f.error; }
    [[nodiscard]] const std::optional<DesktopContextForegroundInfo>& foreground() const
    {
        return m_f.foreground;
    }

    friend bool operator==(const CaptureResult&, const CaptureResult&) = default;

private:
    Fields m_f;
};
