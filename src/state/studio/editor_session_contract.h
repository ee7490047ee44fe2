#pragma once

#include <QObject>

#include <qcorotask.h>

class EditableArtifact;

// What a studio editor offers the frame around it: whether there is unsaved work, a signal
// whenever that may have changed, save, discard and dispose. The frame never touches the
// document itself. After dispose() the session emits nothing more.
class EditorSessionContract : public QObject {
    Q_OBJECT
public:
    explicit EditorSessionContract(QObject* parent = nullptr);
    ~EditorSessionContract() override;

    // True while there are unsaved changes.
    [[nodiscard]] virtual bool isDirty() const = 0;
    // Writes the changes to where the document belongs; a failure reaches the frame.
    [[nodiscard]] virtual QCoro::Task<void> save() = 0;
    // Drops the unsaved changes. Does nothing unless a session says otherwise.
    [[nodiscard]] virtual QCoro::Task<void> discard();
    // Releases the session: it stops listening to its document and emits nothing more.
    virtual void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    // The dirty flag, whenever it may have changed (also with the value it already had).
    void dirtyChanged(bool dirty);

protected:
    // Emits dirtyChanged unless the session was disposed.
    void addDirty(bool dirty);
    // Emits the artifact's dirty flag on each of its change notifications until dispose().
    void followDirtyFlag(const EditableArtifact* artifact);

private:
    bool m_disposed = false;
    QMetaObject::Connection m_following;
};
