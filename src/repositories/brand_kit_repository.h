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
    // The kit values create and update write, each only when given; nothing here clears a
    // value. Written in declaration order, after "name".
    struct KitFields {
        std::optional<bool> isDefault = {};
        std::optional<QString> logoFileId = {};
        std::optional<QString> monogramFileId = {};
        std::optional<QString> letterheadTemplateFileId = {};
        std::optional<QString> deckTemplateFileId = {};
        std::optional<QString> watermarkFileId = {};
        std::optional<QStringList> fontFileIds = {};
        std::optional<JsonObject> brandColors = {};
        std::optional<QString> bodyFont = {};
        std::optional<QString> headingFont = {};
        std::optional<QString> legalFooter = {};
        std::optional<QString> houseTone = {};
        std::optional<bool> fontLicenseAttested = {};
        std::optional<QString> designLanguage = {};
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
    // fails before anything is sent. An HTTP failure becomes a BrandKitUploadException with the
    // reply's "message", "error" or "detail" (else the default text); a reply without an id
    // raises BrandKitUploadException with the default text. Writes no log line.
    [[nodiscard]] QCoro::Task<QString> uploadFile(QString filePath, QString fileName,
                                                  QString contentType);

private:
    DioClient* m_client;
};
