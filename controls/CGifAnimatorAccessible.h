#pragma once
// What screen readers and desktop automation see of the animation control: an animation while it
// has several frames, a picture otherwise, named by its owner or else by the GIF's own comment,
// with the animated state while the worker runs and the picture's size and place.

#include <QAccessibleWidget>

class CGifAnimator;

class CGifAnimatorAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit CGifAnimatorAccessible(CGifAnimator* animator);

    // Registers the factory once per process; the control's constructor calls it.
    static void InstallFactory();

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleImageInterface
    QString imageDescription() const override;
    QSize imageSize() const override;
    QPoint imagePosition() const override;

private:
    CGifAnimator* Animator() const;
};
