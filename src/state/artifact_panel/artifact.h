#pragma once

#include <QObject>
#include <QString>

// What the artifact panel shows: an editable buffer or a viewer of a document at an address.
// changed() tells the listeners whenever the artifact changes. After dispose() the artifact is
// not used any more; it emits nothing from then on. UI thread only.
class Artifact : public QObject {
    Q_OBJECT
public:
    explicit Artifact(QObject* parent = nullptr);
    ~Artifact() override;

    // "markdown", "csv", "xlsx", "video", "audio", "image", "pdf", "docx", "pptx", "deck",
    // "magazine".
    [[nodiscard]] virtual QString kind() const = 0;
    // Identifies the content shown; a chat turn carries it so the agent knows what the user sees.
    [[nodiscard]] virtual QString fingerprint() const = 0;
    // Told when the panel is shown or hidden; nothing unless a class says otherwise.
    virtual void onVisibilityChanged(bool visible);
    // Releases players, controllers and listeners. Once; later calls do nothing.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void changed();

protected:
    // What a class releases on dispose(); called once, before the listeners are dropped.
    virtual void release();
    // Emits changed() unless the artifact was disposed.
    void notify();

private:
    bool m_disposed = false;
};
