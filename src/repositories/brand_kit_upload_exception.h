#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failed upload of a brand-kit file; callers show message() to the user as it is.
class BrandKitUploadException final : public std::exception {
public:
    static inline const QString kDefaultMessage =
        QStringLiteral("Upload failed. Please try again.");

    explicit BrandKitUploadException(QString message = kDefaultMessage);

    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
