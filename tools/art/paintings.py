"""Whole scenes for the splash screens and cards, composed from the game's own pictures and lit by hand."""
from pathlib import Path

import numpy as np
from PIL import Image

import distance
import fortifications
import machines
import portals
import rulers
import steeds
import terrain
import textures
import trees
from biomes import ASH, BAMBOO, BIOMES, FROST, OAK
from canvas import Canvas
from citizens import PEOPLE
from effects import flame
from enemies import troll
from figure import STRIPS, draw
from icons import icon
from palette import FLESH, GLOW_ALPHA, GOLD, OUTFIT, RED, SEASONAL, SKIN, TRIM
from sheets import save

CONTENT = Path(__file__).resolve().parents[2] / "content"

# The top of the sky, its middle, the horizon, and the light that falls on the land.
DUSK = ("2c2a58", "a85a78", "f8b068", "c89490")
DAWN = ("5a7cb8", "c8a8b8", "fce0a8", "f8dcc4")
NOON = ("4c8cd4", "90c0e8", "e0ecec", "ffffff")
NIGHT = ("0c1028", "1c2850", "3c5480", "5a6aa0")
EMBERS = ("2a1c2c", "7c3838", "e08848", "d8a898")
RED_MOON = ("1c0c1c", "54182c", "b03c38", "a86874")

# A splash screen is wider and taller than the view by what its back layer travels as it slides in and out.
SPLASH = (440, 248)


def _rgb(colour):
    return np.array(list(bytes.fromhex(colour)), float)


class Painting:
    """A picture with a sky and a waterline. Things are placed by x from the middle and height above the ground."""

    def __init__(self, width, height, light, waterline=40):
        self.width, self.height, self.pivot = width, height, (width // 2, height // 2)
        self.place = Canvas(width, height, (width // 2, waterline + terrain.SURFACE))
        self.waterline, self.light = waterline, light
        level = (self.place.y / self.place.y.max()).clip(0, 1) ** 0.8
        level = np.floor(level * 22 + textures.dither(self.place) * 0.9) / 22
        self.pixels = np.stack(
            [np.interp(level, (0.1, 0.5, 1), [_rgb(light[i])[channel] for i in (2, 1, 0)]) for channel in range(3)],
            axis=2,
        )
        self.pixels[(textures.speckle(self.place) < 0.003) & (self.pixels.sum(axis=2) < 260)] = 215

    def glow(self, x, y, radius, colour, strength=0.5):
        falloff = (1 - np.hypot(self.place.x - x, self.place.y - y) / radius).clip(0) ** 2
        self.pixels += (np.floor(falloff * 12 + textures.dither(self.place)) / 12 * strength)[..., None] * _rgb(colour)

    def disc(self, x, y, radius, colour):
        self.glow(x, y, radius * 6, colour, 0.35)
        self.pixels[self.place.oval(x, y, radius)] = _rgb(colour)

    def clouds(self, seed):
        c = self.place
        density = textures.noise(c, 70, 9, seed) * 0.7 + textures.noise(c, 17, 3, seed) * 0.3 - np.abs(c.y - 115) / 330
        for limit, share in ((0.52, 0.25), (0.6, 0.25)):
            self.pixels[density > limit] += (_rgb(self.light[2]) - self.pixels[density > limit]) * share

    def add(self, c, x=0, y=0, haze=0.0, flip=False, skin=FLESH):
        layer = self.place.blank().stamp(c, x, y, flip).recolour(OUTFIT, RED).recolour(SKIN, skin).recolour(TRIM, GOLD)
        rgba = np.array(layer.image())[::-1].astype(float)
        lit = np.where(rgba[..., 3:] == GLOW_ALPHA, rgba[..., :3], rgba[..., :3] * _rgb(self.light[3]) / 255)
        lit += ((_rgb(self.light[1]) + _rgb(self.light[2])) / 2 - lit) * haze
        self.pixels += (lit - self.pixels) * rgba[..., 3:] / 255

    def country(self, biome, seed, x=0, sink=0):
        self.clouds(seed)
        self.add(distance.mountains(biome, 128, seed, 0.3), x, -sink, 0.6)
        self.add(distance.mountains(biome, 92, seed + 1, 0), x, -sink, 0.4)
        self.add(distance.hills(biome, seed), 0, -14 - sink, 0.32)
        self.add(distance.treeline(biome, seed), 0, -12 - sink, 0.2)

    def shore(self, biome):
        for index in range(-2, 2):
            self.add(terrain.ground(biome, index + 2), index * terrain.TILE_WIDTH, -terrain.SURFACE)
        meadow = self.place.blank()
        for index, x in enumerate(range(-self.width // 2, self.width // 2, 11)):
            meadow.stamp(terrain.grass(1 + abs(x) // 40, index), x, -1)
        self.add(meadow.recolour(SEASONAL, biome.turf))

    def monarch(self, x, name="Queen", steed="Horse", strip="walk"):
        stance = steeds.STANCES[strip][2]
        self.add(steeds.frame(steed, stance), x)
        self.add(rulers.rider(rulers.RULERS[name], stance), x, steeds.SEAT_HEIGHT)
        self.add(rulers.headwear("Crown", stance), x, steeds.SEAT_HEIGHT + rulers.HEAD_HEIGHT)

    def fire(self, x):
        self.add(flame(Canvas(20, 34), 0, 0, 5, 18, 0.3), x, 3)
        self.add(fortifications.campfire(True), x)
        self.glow(x, 10, 64, "ff9838", 0.42)

    def image(self):
        pixels = self.pixels.copy()
        for depth in range(self.waterline):
            source = self.pixels[min(self.waterline + round(depth * 2.6), self.height - 1)]
            ripple = round(np.sin(depth * 1.7) * (1 + depth / 12))
            pixels[self.waterline - 1 - depth] = np.roll(source, ripple, 0) * 0.62 + _rgb(self.light[0]) * 0.3
        glints = (textures.noise(self.place, 9, 1, 3) > 0.93) & (self.place.y < -terrain.SURFACE)
        pixels[glints] += _rgb(self.light[2]) * 0.18
        return Image.fromarray(pixels[::-1].clip(0, 255).astype(np.uint8)).convert("RGBA")


def homecoming():
    p = Painting(426, 240, DUSK, 30)
    p.disc(-8, 70, 13, "ffe0a0")
    p.country(OAK, 3)
    p.add(fortifications.castle(OAK, 6), 112, 0, 0.06, skin=GOLD)
    p.add(trees.whole_tree(OAK, 1, 5, 1), -160, 0, 0.08)
    p.add(trees.whole_tree(OAK, 0, 2, 1.1), -200)
    p.add(draw(PEOPLE["Archer"][0], STRIPS["idle"][0]), 38, flip=True)
    p.add(draw(PEOPLE["Peasant"][0], STRIPS["sit"][0]), -22)
    p.monarch(-92)
    p.shore(OAK)
    p.fire(0)
    return p


def first_light():
    p = Painting(*SPLASH, DAWN, 30)
    p.disc(-6, 88, 11, "fff6d0")
    p.country(OAK, 7)
    p.add(terrain.rock(OAK, 3), 110)
    for index, x in enumerate((-205, -150, 195)):
        p.add(trees.whole_tree(OAK, index, index + 8, 1), x)
    p.monarch(-20, "King", strip="run")
    p.shore(OAK)
    return p


def vigil():
    p = Painting(*SPLASH, NIGHT, 30)
    p.disc(-90, 120, 12, "d8e4f4")
    p.country(OAK, 11)
    p.add(portals.portal_strips(Canvas(120, 84), 1)["open"][0], 165)
    p.glow(165, 24, 70, "50c050", 0.3)
    p.add(fortifications.castle(OAK, 3), -140, skin=GOLD)
    p.add(fortifications.tower(OAK, 2)["idle"], -8)
    p.add(draw(PEOPLE["Archer"][0], STRIPS["aim"][0]), -8, 40)
    p.add(fortifications.wall(OAK, 2), 26)
    for index, x in enumerate((62, 84, 101, 126)):
        p.add(troll(STRIPS["run"][index * 2]), x, flip=True)
    p.shore(OAK)
    p.fire(-56)
    return p


def voyage():
    p = Painting(*SPLASH, DAWN, 62)
    p.disc(120, 30, 14, "fff0c0")
    p.clouds(5)
    p.add(distance.mountains(BAMBOO, 90, 4, 0.3), 0, -40, 0.55)
    p.add(machines.boat(OAK, 0), -50, -38, skin=GOLD)
    return p


def lair():
    p = Painting(426, 240, ("14101c", "1c1828", "28243c", "b0b0d0"), 30)
    for index in range(-2, 2):
        p.add(terrain.cave_back(), index * terrain.TILE_WIDTH + 64, -20)
    p.add(portals.hive(136, 112, 0, 0.6), 110)
    p.glow(110, 16, 110, "50c050", 0.3)
    for index in range(-2, 2):
        p.add(terrain.cave_ground(index + 2), index * terrain.TILE_WIDTH, -terrain.SURFACE)
    return p


def keepsake():
    """The picture that the system's list of saved games shows beside a save of this game."""
    p = Painting(228, 128, DUSK, 18)
    p.disc(-70, 70, 8, "ffe0a0")
    p.country(OAK, 5)
    p.add(fortifications.castle(OAK, 2), 60, 0, 0.06, skin=GOLD)
    p.add(trees.whole_tree(OAK, 1, 5, 1), -96, 0, 0.08)
    p.monarch(-34, "King", strip="idle")
    p.shore(OAK)
    p.fire(8)
    return p


def card(biome, light, subject, seed):
    p = Painting(84, 112, light, 0)
    p.place = Canvas(84, 112, (42, 12))
    p.disc(20, 80, 6, "f86848" if light is RED_MOON else "fff4d8")
    p.country(biome, seed, 40, 10)
    p.add(trees.whole_tree(biome, 0, seed, 0.6), -36)
    p.add(subject, 8, skin=GOLD)
    p.shore(biome)
    return p


def locked_card():
    p = Painting(84, 112, NIGHT, 0)
    p.country(OAK, 2)
    p.add(icon("lock"), 0, 30)
    return p


def build():
    for name, paint in {
        "Backdrop": homecoming,
        "Splash1": first_light,
        "Splash2": vigil,
        "Splash3": voyage,
        "CaveScene": lair,
    }.items():
        save(f"UI/{name}", paint())
    keepsake().image().save(CONTENT / "SaveIcon.png")
    subjects = (
        fortifications.castle(OAK, 1),
        distance.monument(BAMBOO, distance.pagoda, 1),
        fortifications.tower(ASH, 4)["idle"],
        fortifications.castle(FROST, 2),
    )
    cards = [card(*scene, 4) for scene in zip(BIOMES, (NOON, DAWN, EMBERS, NOON), subjects)]
    save("UI/BiomeCard", {"v": cards + [locked_card()]})
    portal = portals.portal_strips(Canvas(120, 84), 1)["open"][0]
    challenges = (
        (OAK, DAWN, fortifications.tower(OAK, 2)["idle"]),
        (ASH, RED_MOON, portal),
        (FROST, NIGHT, fortifications.wall(FROST, 4)),
        (BAMBOO, DUSK, fortifications.castle(BAMBOO, 1)),
        (ASH, EMBERS, portals.hive(54, 42, 0, 1)),
    )
    save("UI/ChallengeCard", {"v": [card(*scene, seed) for seed, scene in enumerate(challenges)]})
