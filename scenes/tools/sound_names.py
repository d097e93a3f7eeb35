"""Which sound each kind of press plays and which tune each backdrop loops: the one place where
the scene tools and the sound tool agree on file names."""

# The press sound of every button, by what the button does. None plays nothing.
PRESS = {
    "category": "press.wav",   # a category bar button
    "item": "press.wav",       # an option item in the panel (garment, hairstyle, lips, ...)
    "takeoff": None,           # a worn item clicked off the doll
    "swatch": "pop.wav",       # a palette swatch
    "shuffle": "press.wav",
    "zoom": "press.wav",       # zoom in and out
    "reset": "press.wav",      # the outfit reset
    "done": "press.wav",       # the done view, in and out
    "launcher": "press.wav",   # a menu launcher
    "tap": "press.wav",        # anything else: the sound buttons, the advert's close
}

# The looped music of each doll scene, by its backdrop.
TUNES = {
    "beach": "tune_sea.wav", "winter": "tune_snow.wav", "party": "tune_party.wav",
    "garden": "tune_sun.wav", "night": "tune_night.wav", "candy": "tune_party.wav",
    "autumn": "tune_sun.wav", "sea": "tune_sea.wav", "space": "tune_night.wav",
    "meadow": "tune_meadow.wav",
}
