#pragma once

#include "models/brand_kit.h"
#include "models/json_object.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

class DioClient;

// The user's brand kits and the upload of the files they refer to. Holds only the client; the
// client must outlive every call.
class BrandKitRepository final {
public:
    // One value of a create or update: left out (the default), null (the service clears the
    // stored value) or the value itself.
    template <typename T> class KitValue final {
    public:
        KitValue() = default;
        KitValue(T value)
            : m_given(true)
            , m_value(std::move(value))
        {
        }
        [[nodiscard]] static KitValue null()
        {
            KitValue cleared;
            cleared.m_given = true;
            return cleared;
        }
        [[nodiscard]] bool isGiven() const { return m_given; }
        [[nodiscard]] bool isNull() const { return m_given && !m_value; }
        // The value, or null when it is left out or cleared.
        [[nodiscard]] const T* value() const { return m_value ? &*m_value : nullptr; }
        [[nodiscard]] bool operator==(const KitValue&) const = default;

    private:
        bool m_given = false;
        std::optional<T> m_value;
    };

    // The kit values create and update write, each only when given (a null one as JSON null).
    // Written in declaration order, after "name".
    struct KitFields {
        KitValue<bool> isDefault = {};
        KitValue<QString> logoFileId = {};
        KitValue<QString> monogramFileId = {};
        KitValue<QString> letterheadTemplateFileId = {};
        KitValue<QString> deckTemplateFileId = {};
        KitValue<QString> watermarkFileId = {};
        KitValue<QStringList> fontFileIds = {};
        KitValue<JsonObject> brandColors = {};
        KitValue<QString> bodyFont = {};
        KitValue<QString> headingFont = {};
        KitValue<QString> legalFooter = {};
        KitValue<QString> houseTone = {};
        KitValue<bool> fontLicenseAttested = {};
        KitValue<QString> designLanguage = {};
    };

    explicit BrandKitRepository(DioClient& client);

    // Lenient envelope; empty when it is no success or its payload is no list. Failures are
    // logged and rethrown.
    [[nodiscard]] QCoro::Task<QList<BrandKit>> list();
    // The kit under "data" of a lenient success, else none; a 404 is none without a log line,
    // other failures are logged and rethrown.
    [[nodiscard]] QCoro::Task<std::optional<BrandKit>> getDefault();
    // "name" always, even empty. The kit is read from "data", else from the body. Failures are
    // logged and rethrown.
    [[nodiscard]] QCoro::Task<BrandKit> create(QString name, KitFields fields);
    [[nodiscard]] QCoro::Task<BrandKit> create(QString name);
    // "name" only when given; with nothing given the body is {}.
    [[nodiscard]] QCoro::Task<BrandKit> update(QString id, std::optional<QString> name,
                                               KitFields fields);
    [[nodiscard]] QCoro::Task<BrandKit> update(QString id, std::optional<QString> name = {});
    // The delete operation: true when "success" is true or "status" is "success"; false
    // otherwise and after a logged failure.
    [[nodiscard]] QCoro::Task<bool> remove(QString id);

    // Uploads the file at filePath as fileName with the media type contentType and gives the
    // id of the stored file. A file that cannot be read or a media type that does not parse
    // fails before anything is sent; a file over 25 MiB raises
    // BrandKitUploadException with "File exceeds 25MB limit" before anything is sent. An HTTP
    // failure becomes a BrandKitUploadException with the reply's "message", "error" or "detail"
    // (else the default text); a reply without an id raises BrandKitUploadException with the
    // default text. Writes no log line.
    [[nodiscard]] QCoro::Task<QString> uploadFile(QString filePath, QString fileName,
                                                  QString contentType);

private:
    DioClient* m_client;
};
