#pragma once
// Reports to its unit the same-side units it touches (the push list).

#include "platform/Component.h"
#include "platform/Node.h"

namespace lb {

class NoCollisionByFriend : public Component {
public:
    /// `myEntity` names the node carrying the unit it reports to.
    explicit NoCollisionByFriend(NodeHandle myEntity = {}) : _myEntity(myEntity) {}
    NodeHandle _myEntity;

protected:
    void OnContactEnter(const Contact& contact) override { Touch(contact, true); }
    void OnContactStay(const Contact& contact) override { Touch(contact, true); }
    void OnContactExit(const Contact& contact) override { Touch(contact, false); }

private:
    void Touch(const Contact& contact, bool touching);
};

} // namespace lb
