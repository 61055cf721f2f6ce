// Draws the sprites dotwright-cli made from art/: the ring, and the ball's
// two frames in turn with its mask.
#include <Arduboy2.h>

#include "sprites.h"

Arduboy2 arduboy;

void setup() {
    arduboy.begin();
    arduboy.setFrameRate(15);
}

void loop() {
    if (!arduboy.nextFrame()) return;
    arduboy.clear();
    Sprites::drawOverwrite(10, 10, ring, 0);
    Sprites::drawPlusMask(40, 10, ball, arduboy.frameCount % ball_frames);
    arduboy.display();
}
