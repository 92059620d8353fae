// Stand-ins for the bullet movers of stages 3 to 5 until their pattern
// catalogues exist: no pattern has a rule yet, and a bullet whose stored
// pattern has no rule stays where it is (until a clear or a cancel removes it).
#include "weapons/bullet_patterns.h"

bool Stage3MoveBullet(EnemyBullet*) { return true; }
bool Stage4MoveBullet(EnemyBullet*) { return true; }
bool Stage5MoveBullet(EnemyBullet*) { return true; }
