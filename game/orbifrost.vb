; Orbifrost: a flick-screen platform shoot-'em-up of 512 screens. A small blob robot carries the elements of
; a broken planet core back to it, past aliens, lifts, teleporters, security doors and pyramids.
; Runs in the game's folder, where its gfx, sfx, music and data folders are.

Include "structure.vb"
Include "world.vb"
Include "player.vb"
Include "aliens.vb"
Include "devices.vb"
Include "menus.vb"
Include "core.vb"
Include "powerups.vb"

AppTitle "Orbifrost"
startup
playgames
