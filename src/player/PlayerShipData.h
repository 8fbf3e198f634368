#pragma once
// A ship definition: a shared data record, one per ship. Placeholder: the game manager only holds
// pointers to these; the fields come with the ship.

struct PlayerShipData {};
