"""Writes content/Blender: each biome's colour states for every weather, season and part of day.

A look is the biome's palette for the part of day, shifted by the season and then clouded over by the weather.
"""
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "content" / "Blender"
PARTS = ("Dawn", "Day", "Evening", "Night")

# One row a colour, one column a part of day, as RRGGBB or RRGGBBAA.
TEMPERATE = {
    "ambientColor":        "d9c2c4    fffcf2    e0a48c    424e7c",
    "skyTopColor":         "5574b4    4a92da    474488    060a20",
    "skyBottomColor":      "ffcfa0    d2ecf0    ffa257    24386a",
    "hazeColor":           "b7a4c2e0  9cc4dccc  a5648cd8  182750e6",
    "mistColor":           "ffd8bc90  e0f0ea58  ffa46a80  3a528868",
    "waterColor":          "48608c    2f6a84    443a68    0a142c",
    "sunTint":             "fff4d0    fffef0    ffe2a0    ff905000",
    "sunGlowColor":        "ffb070d0  fff4c878  ff8a40e0  ff603000",
    "moonTint":            "f4e8f080  ffffff30  ffe8d8b0  e8f0ff",
    "moonGlowColor":       "c0c8ff10  ffffff00  ffd0c020  7c9cf060",
    "cloudBaseColor":      "a992b8    b4cce4    8a5688    16203e",
    "cloudHighlightColor": "ffe2c4    ffffff    ffbc84    3c4e80",
    "cloudStratusColor":   "f0b0b0c0  e8f4ffa0  e8788cc8  26345ca0",
}
BIOMES = {
    "OakAndBirch": {},
    "Bamboo": {
        "ambientColor":    "dccac4    fcfff0    e4a49c    3e547c",
        "skyTopColor":     "6c8cb8    58aec8    5c4490    051226",
        "skyBottomColor":  "ffd4cc    ecf6dc    ff9c88    1e4666",
        "hazeColor":       "b0b4c4ec  9cccc4e4  a86c9ce0  143450ec",
        "mistColor":       "ffe4e0b8  f0f8e890  ffb0a0a0  38648488",
        "waterColor":      "4c7484    2c7c74    503c6c    081c2c",
    },
    "Ashfields": {
        "ambientColor":    "c8b0a8    ecdccc    d88c70    504468",
        "skyTopColor":     "5c546c    74808c    40243c    0e0818",
        "skyBottomColor":  "eca878    e8d0a8    f4682c    4c2438",
        "hazeColor":       "987c80e0  a89890d8  80383cdc  28182ce6",
        "mistColor":       "e0a88090  d8c4a878  e4683888  64303c70",
        "waterColor":      "44404c    484c50    3c2028    120a16",
        "sunTint":         "ffd8a0    fff0d0    ffb468    ff603000",
        "moonTint":        "f0e0c880  ffffff30  ffd8b0b0  ffe4c4",
        "moonGlowColor":   "ffc8a010  ffffff00  ffb09020  d0786050",
        "cloudBaseColor":  "706070    8c8888    4c2838    1a1020",
        "cloudHighlightColor": "e8b490  e4d8c4  ec7c44    583040",
        "cloudStratusColor": "b88878c0  c8bcaca0  b44434c8  341c2ca0",
    },
    "Frostreach": {
        "ambientColor":    "ccc8e0    f0f8ff    d4a8b4    3e5484",
        "skyTopColor":     "3c64a8    3c7cc8    303c84    030c22",
        "skyBottomColor":  "ffdcc8    d8ecfc    ffb094    16446c",
        "hazeColor":       "a4b0d4dc  a4c4e8c8  8870a8d4  122c54e0",
        "mistColor":       "f4e4ec98  ecf6ff70  f0b4b488  34608c70",
        "waterColor":      "38587c    245478    343c6c    06162e",
        "cloudBaseColor":  "949cc4    a8bcdc    6c5c98    102444",
    },
}
# What each season multiplies the daylight and the haze by, and how much mist it adds.
SEASONS = {"Spring": ((0.99, 1.0, 0.99), 1.0), "Summer": ((1.03, 1.0, 0.93), 0.75),
           "Autumn": ((1.04, 0.96, 0.88), 1.25), "Winter": ((0.93, 0.98, 1.08), 1.3)}
# gloom drains the colour and hides sun and stars; dim darkens; fog thickens the haze; falls is rain or snow.
WEATHERS = {
    "Clear": dict(clouds=0.15, stratus=0.3),
    "First": dict(clouds=0.35, stratus=0.5, fog=0.1),
    "Fresh": dict(clouds=0.45, stratus=0.2, fog=-0.12),
    "Cloudy": dict(clouds=0.8, stratus=0.6, gloom=0.15),
    "Foggy": dict(clouds=0.1, stratus=0.2, gloom=0.45, fog=1.0),
    "Dusty": dict(clouds=0.1, stratus=0.8, gloom=0.25, fog=0.55, tint=(1.1, 0.98, 0.78)),
    "Overcast": dict(clouds=1.0, stratus=1.0, gloom=0.6, dim=0.1, fog=0.15),
    "Precipitation": dict(clouds=1.0, stratus=0.8, gloom=0.7, dim=0.16, fog=0.3, falls=0.45),
    "HeavyPrecipitation": dict(clouds=1.0, stratus=1.0, gloom=0.85, dim=0.26, fog=0.5, falls=1.0),
    "Thunderstorm": dict(clouds=1.0, stratus=1.0, gloom=0.9, dim=0.4, fog=0.3, falls=0.85, lightning=0.55),
    "AuroraBorealis": dict(clouds=0.0, stratus=0.1, aurora=1.0),
}
# The depth of the forest in daylight, by season; the shader darkens it with the ambient light.
FORESTS = {
    "OakAndBirch": dict(Spring="78a878", Summer="5c9460", Autumn="b48c50", Winter="a4b4c4"),
    "Bamboo": dict(Spring="90c090", Summer="68ac78", Autumn="b0a860", Winter="a8c0c0"),
    "Ashfields": dict(Spring="807468", Summer="887460", Autumn="906448", Winter="94909c"),
    "Frostreach": dict(Spring="6c9498", Summer="5c8c84", Autumn="84907c", Winter="9cb4d0"),
}
GLOWS = ("sunTint", "sunGlowColor", "moonTint", "moonGlowColor")


def color(text):
    channels = [int(text[i:i + 2], 16) / 255 for i in range(0, len(text), 2)]
    return (channels + [1.0])[:4]


def grey(c):
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]


def mix(c, target, amount):
    return [a + (b - a) * amount for a, b in zip(c[:3], target)] + c[3:]


def times(c, factors):
    return [min(a * b, 1.0) for a, b in zip(c[:3], factors)] + c[3:]


def weather_look(biome, season, part, clouds, stratus, gloom=0.0, dim=0.0, fog=0.0, falls=0.0, lightning=0.0,
                 aurora=0.0, tint=(1, 1, 1)):
    look = {name: color(row.split()[PARTS.index(part)]) for name, row in (TEMPERATE | BIOMES[biome]).items()}
    night, winter = part == "Night", season == "Winter"
    season_tint, misty = SEASONS[season]
    for name, c in look.items():
        if name in GLOWS:
            c[3] *= max(1 - gloom * 1.15, 0.0)
            continue
        g = grey(c)
        c = mix(c, (g * 0.92, g * 0.99, g * 1.12), gloom * (0.4 if night else 0.9))
        darken = 1 - dim * (0.3 if night else 0.7 if name == "ambientColor" else 1.2)
        c = times(times(c, [darken] * 3), tint)
        look[name] = times(c, season_tint) if name in ("ambientColor", "hazeColor", "skyBottomColor") else c
    veil = max(fog, 0.0)
    look["hazeColor"] = mix(look["hazeColor"], look["mistColor"], veil * 0.6)
    look["hazeColor"][3] *= 1 + fog * 0.6
    look["skyTopColor"] = mix(look["skyTopColor"], look["hazeColor"], veil * 0.6)
    look["skyBottomColor"] = mix(look["skyBottomColor"], look["hazeColor"], max(veil, gloom) * 0.55)
    look["cloudHighlightColor"] = mix(look["cloudHighlightColor"], look["cloudBaseColor"], gloom * 0.6)
    look["mistColor"][3] = min(look["mistColor"][3] * misty + veil * 0.3, 0.9)
    darkness = dict(Dawn=0.0, Day=0.0, Evening=0.2, Night=1.0)[part]
    return look | {
        "additiveColor": look["sunGlowColor"][:3] + [look["sunGlowColor"][3] * 0.035],
        "fillTop": times(color(FORESTS[biome][season] + "00"), [0.4] * 3),
        "fillBottom": color(FORESTS[biome][season] + "00"),
        "snowSheenColor": mix(color("ffffff"), look["skyBottomColor"], 0.0 if night else 0.15),
        "fogColor": look["mistColor"][:3] + [0.55],
        "cloudDensity": clouds, "cloudStratusDensity": stratus,
        "fogDensity": veil, "mistDensity": min((0.5 if part in ("Dawn", "Night") else 0.15) * misty + veil * 0.4, 1),
        "iceFloeDensity": 0.8 if winter else 0.3 if biome == "Frostreach" else 0.0,
        "stars": darkness * max(1 - gloom * 0.9, 0.0),
        "rain": 0.0 if winter else falls,
        "snow": max(falls, 0.3) if winter else 0.0,
        "lightningStrikeTickInterval": 4.0, "lightningStrikeProbability": lightning,
        "auroraBorealisIntensity": aurora * darkness,
        "auroraBorealisTopColor": color("9050e0c0"), "auroraBorealisBottomColor": color("40f0a0d0"),
    }


def colors(**texts):
    return {name: color(text) for name, text in texts.items()}


NO_SKY = dict(cloudDensity=0.0, cloudStratusDensity=0.0, stars=0.0, rain=0.0, snow=0.0, lightningStrikeProbability=0.0,
              auroraBorealisIntensity=0.0) | colors(sunTint="ffffff00", sunGlowColor="ffffff00", additiveColor="00000000")
CAVE = NO_SKY | dict(mistDensity=0.6, fogDensity=0.0) | colors(
    ambientColor="58486c", skyTopColor="060410", skyBottomColor="1c1028", hazeColor="1c1028e0", mistColor="50286470",
    waterColor="100820", moonTint="ffffff00", moonGlowColor="ffffff00", fillTop="0c0614ff", fillBottom="50306cff")
DARKNESS = NO_SKY | colors(
    ambientColor="3c385c", skyTopColor="030208", skyBottomColor="1c1430", hazeColor="120e22f0", mistColor="30204c70",
    waterColor="080614", cloudBaseColor="0c0a18", cloudHighlightColor="241c3c", cloudStratusColor="181228a0")
RED_MOON = colors(
    ambientColor="84404c", skyTopColor="14030c", skyBottomColor="80141c", hazeColor="400c1ce6", mistColor="a8242470",
    waterColor="20060e", moonTint="ff5c44", moonGlowColor="ff2818a0", sunGlowColor="ff301000", sunTint="ff604000",
    cloudBaseColor="280812", cloudHighlightColor="8c2024", cloudStratusColor="541018b0", fogColor="80182080")


def write(path, header, look):
    def value(v):
        if not isinstance(v, list):
            return f"{v:.3g}"
        return '"#' + "".join(f"{round(min(c, 1.0) * 255):02x}" for c in v) + '"'

    lines = ["# Written by tools/art/looks.py", "type: BlenderState"] + [f"{k}: {v}" for k, v in header.items()]
    lines += [f"{name}: {value(v)}" for name, v in look.items()]
    path.parent.mkdir(parents=True, exist_ok=True)
    path.with_name(path.name + ".yaml").write_text("\n".join(lines) + "\n")


def build():
    for biome in BIOMES:
        folder = OUT / biome
        write(folder / "Base", {}, weather_look(biome, "Spring", "Dawn", **WEATHERS["First"]))
        for season in SEASONS:
            for weather, settings in WEATHERS.items():
                for part in PARTS:
                    write(folder / f"{weather} - {season} - {part}",
                          dict(category="Weather", weather=weather, season=season, partOfDay=part),
                          weather_look(biome, season, part, **settings))
            depth = color(FORESTS[biome][season])
            write(folder / f"Forest {season}", dict(category="Forest", season=season),
                  dict(fillTop=times(depth, [0.4] * 3)[:3] + [0.8], fillBottom=depth[:3] + [0.7]))
        write(folder / "Forest Bright", dict(category="Forest", testOnly="true"),
              colors(ambientColor="ffffff", fillTop="ffffff00", fillBottom="ffffff00"))
        write(folder / "Cave", dict(category="Cave"), CAVE)
        write(folder / "Retaliation", dict(category="Retaliation"), DARKNESS)
        write(folder / "Red Moon", dict(category="Retaliation"), RED_MOON)


if __name__ == "__main__":
    build()
