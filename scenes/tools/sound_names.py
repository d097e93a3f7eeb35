"""Which sound each kind of press plays and which tune each backdrop loops: the one place where
the scene tools and the sound tool agree on file names."""

# The press sound of every button, by what the button does. None plays nothing.
PRESS = {
    "category": "press_category.mp3",  # a category bar button
    "item": "press_item.mp3",          # an option item in the panel (garment, hairstyle, lips, ...)
    "takeoff": "press_takeoff.mp3",    # a worn item clicked off the doll
    "swatch": "press_swatch.mp3",      # a palette swatch
    "shuffle": "press_shuffle.mp3",
    "zoom": "press_zoom.mp3",          # zoom in and out
    "reset": "press_reset.mp3",        # the outfit reset
    "done": "press_done.mp3",          # the done view, in and out
    "launcher": "press_launcher.mp3",  # a menu launcher
    "tap": "press_tap.mp3",            # anything else: the sound buttons, the advert's close
}

# The looped music of each doll scene, by its backdrop.
TUNES = {
    "beach": "tune_beach.mp3", "winter": "tune_winter.mp3", "party": "tune_party.mp3",
    "garden": "tune_garden.mp3", "night": "tune_night.mp3", "candy": "tune_candy.mp3",
    "autumn": "tune_autumn.mp3", "sea": "tune_sea.mp3", "space": "tune_space.mp3",
    "meadow": "tune_meadow.mp3",
}
