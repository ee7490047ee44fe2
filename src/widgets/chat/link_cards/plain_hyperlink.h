#pragma once

#include <QString>
#include <QWidget>

// A link shown as its label in the accent colour, underlined, weight 500, with 4 above and
// below. A tap pushes an in-app path ("/…") onto the router, else launches the address in the
// outside application (http, https and mailto only). Failures are logged with the tags given.
class PlainHyperlink final : public QWidget {
    Q_OBJECT
public:
    // The log lines of one use: "<pushFailed><url>: <error>" style prefixes.
    struct Tags {
        QString pushFailed;
        QString launchFailed;
        // Whether the URL goes into the log lines.
        bool withUrl = true;
    };
    [[nodiscard]] static Tags routerTags();

    PlainHyperlink(QString url, QString label, Tags tags = routerTags(), QWidget* parent = nullptr);

    [[nodiscard]] const QString& url() const { return m_url; }
    [[nodiscard]] const QString& label() const { return m_label; }
    void handleTap();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] QFont linkFont() const;

    QString m_url;
    QString m_label;
    Tags m_tags;
};
