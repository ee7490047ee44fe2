#pragma once

#include <QByteArray>
#include <QString>

// One field of a multipart/form-data body: a file part when fileName is set.
struct MultipartField {
    QByteArray name;
    QByteArray data;
    QString fileName = {};
    QByteArray contentType = {};
};
