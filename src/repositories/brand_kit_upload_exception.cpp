#include "repositories/brand_kit_upload_exception.h"

BrandKitUploadException::BrandKitUploadException(QString message)
    : m_message(std::move(message))
    , m_what(QStringLiteral("BrandKitUploadException: %1").arg(m_message).toUtf8())
{
}
