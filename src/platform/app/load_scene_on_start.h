#pragma once
#include <string>

#include "platform/core/component.h"

namespace vexa {

template <class T> class Fields;

// A boot scene's one job: switch to another build-list scene on the first frame.
class LoadSceneOnStart : public Component {
public:
    static void reflect(Fields<LoadSceneOnStart>& f);
    std::string sceneName; // a build-list name

    void start() override;
};

} // namespace vexa
