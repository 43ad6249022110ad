#include "Menus/Session/CrossHairSound.h"

CrossHairSound* CrossHairSound::Current() { return dynamic_cast<CrossHairSound*>(registered_.Get()); }

void CrossHairSound::RegisterAsCrossHairSound() { registered_ = dynamic_cast<Platform::Component*>(this); }
