; Orbifrost: a flick-screen platform shoot-'em-up of 512 screens. A small blob robot carries the elements of
; a broken planet core back to it, past aliens, lifts, teleporters, security doors and pyramids.
; Runs in the game's folder, where its gfx, sfx, music and data folders are.

Include "units/structure.vb"
Include "units/world.vb"
Include "units/player.vb"
Include "units/aliens.vb"
Include "units/devices.vb"
Include "units/menus.vb"
Include "units/core.vb"
Include "units/powerups.vb"

AppTitle "Orbifrost"
startup
playgames
