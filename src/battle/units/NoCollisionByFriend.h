#pragma once
// Reports to its unit the same-side units it touches (the push list).

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace lb {

class NoCollisionByFriend : public Component {
public:
    /// `myEntity` names the node carrying the unit it reports to.
    explicit NoCollisionByFriend(NodeHandle myEntity = {}) : _myEntity(myEntity) {}
    NodeHandle _myEntity;

protected:
    // A continuing contact would add nothing: the friend came in at the contact's start and a unit's
    // side never changes, so this listens to starts and ends only (and the physics makes no stays).
    void OnContactEnter(const Contact& contact) override { Touch(contact, true); }
    void OnContactExit(const Contact& contact) override { Touch(contact, false); }

private:
    void Touch(const Contact& contact, bool touching);
};

} // namespace lb
