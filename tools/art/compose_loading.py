#!/usr/bin/env python3
"""Composes the three loading pictures into assets/art/loading/ from the worlds' and the actors' art.

Each picture copies the shapes of its world's layers, the character and the boss out of their SVG files
(renaming their ids so they cannot clash), so every picture stands alone. Run it again after changing
that art, then look at the pictures: the placements below are chosen by eye.

    python3 tools/art/compose_loading.py
"""
import os
import re
import textwrap

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ART = os.path.join(ROOT, "assets", "art") + os.sep
OUT = os.path.join(ART, "loading") + os.sep


def indent(text):
    lines = textwrap.dedent(text).splitlines()
    return "\n".join("    " + l.rstrip() if l.strip() else "" for l in lines)


# The inside of one SVG file, its ids (and the references to them) prefixed so copies cannot clash.
def body(rel, prefix, drop_group_ids=False):
    s = open(ART + rel).read()
    s = re.sub(r'^\s*<svg[^>]*>', '', s, count=1)
    s = s[: s.rfind('</svg>')]
    s = re.sub(r'<!--.*?-->\s*', '', s, flags=re.S)
    if drop_group_ids:
        # the actors name their limbs with ids that clash with their gradients
        s = re.sub(r'(<g) id="[^"]*"', r'\1', s)
    s = re.sub(r'id="([^"]+)"', lambda m: 'id="%s-%s"' % (prefix, m.group(1)), s)
    s = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s-%s)' % (prefix, m.group(1)), s)
    s = re.sub(r'href="#([^"]+)"', lambda m: 'href="#%s-%s"' % (prefix, m.group(1)), s)
    return s.lstrip("\n").rstrip()


def place(rel, prefix, transform, comment, extra="", drop=False):
    return '  <!-- %s -->\n  <g transform="%s"%s>\n%s\n  </g>\n' % (comment, transform, extra, indent(body(rel, prefix, drop)))


def floor_row(rel, prefix, y, comment):
    out = '  <!-- %s -->\n' % comment
    out += '  <defs>\n  <g id="%s-tile">\n%s\n  </g>\n  </defs>\n' % (prefix, indent(body(rel, prefix)))
    # 1.2 makes a tile 256 pixels wide at 1x, so the joints fall on whole pixels and show no seam
    for x in (0, 307.2, 614.4, 921.6):
        out += '  <use href="#%s-tile" transform="translate(%g %d) scale(1.2)"/>\n' % (prefix, x, y)
    return out


def calm(y0, color, opacity, ident):
    # the loading bar sits on the lowest fifth: fade the ground there into an even, darker tone
    return ('  <!-- the lowest fifth stays calm for the loading bar: the ground fades into an even shade -->\n'
            '  <defs><linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s" stop-opacity="0"/>'
            '<stop offset="0.3" stop-color="%s" stop-opacity="%.2f"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="%.2f"/></linearGradient></defs>\n'
            '  <rect y="%d" width="960" height="%d" fill="url(#%s)"/>\n'
            % (ident, color, color, opacity * 0.9, color, opacity, y0, 540 - y0, ident))


def svg(comment, parts):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="800" height="450" viewBox="0 0 960 540">\n'
            '  <!--\n%s\n  -->\n%s</svg>\n' % (textwrap.fill(comment, 104, initial_indent="    ", subsequent_indent="    "), "".join(parts)))


def main():
    os.makedirs(OUT, exist_ok=True)

    coins = ""
    for i, (x, y) in enumerate([(470, 300), (540, 262), (610, 244), (680, 262), (750, 300)]):
        coins += place("course/coin_0.svg", "c%d" % i, "translate(%d %d) scale(1.1)" % (x - 26, y - 26),
                       "a coin of the arc ahead")
    meadow = svg(
        "The loading picture of the meadow: the character dashes over the first world's hills on a bright "
        "morning, towards an arc of coins. Drawn at 960 x 540 and rasterised at 800 x 450, so three pictures "
        "share one page at either density. The lowest fifth stays plain for the loading bar.",
        [
            place("world1/sky.svg", "sky", "scale(1.5)", "the morning sky, the sun low on the right"),
            place("world1/hills_far.svg", "far", "translate(0 150) scale(1.5)", "the hazy far hills"),
            place("world1/hills_near.svg", "near", "translate(0 200) scale(1.5)", "the near hills and their trees"),
            floor_row("world1/floor.svg", "floor", 404, "the turf the character runs on"),
            calm(416, "#2a180e", 0.94, "calm"),
            '  <!-- dust kicked up behind the runner -->\n'
            '  <g fill="#f4e6c8" opacity="0.75"><circle cx="196" cy="398" r="13"/><circle cx="170" cy="392" r="9"/>'
            '<circle cx="150" cy="399" r="6"/><circle cx="218" cy="402" r="8"/></g>\n'
            '  <g stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.55">'
            '<path d="M90,250 H170"/><path d="M60,300 H160"/><path d="M110,350 H185"/></g>\n',
            coins,
            place("actors/runner_run_3.svg", "hero", "translate(180 226) scale(2)", "the character mid-stride",
                  drop=True),
        ])
    open(OUT + "meadow.svg", "w").write(meadow)

    dusk = svg(
        "The loading picture of dusk: the character stands its ground on the second world's leafy path while "
        "the boss looms on the right, a dark shape against the sinking sun with only its eyes and core aglow. "
        "Drawn at 960 x 540, rasterised at 800 x 450; the lowest fifth stays plain for the loading bar.",
        [
            '  <defs>\n'
            '    <!-- turns whatever it draws into one flat shape of the dusk\'s deepest violet -->\n'
            '    <filter id="silhouette" x="0" y="0" width="1" height="1">'
            '<feFlood flood-color="#1e0c22"/><feComposite in2="SourceAlpha" operator="in"/></filter>\n'
            '    <radialGradient id="rim" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffe0a0" stop-opacity="0.55"/>'
            '<stop offset="0.6" stop-color="#ff9060" stop-opacity="0.25"/><stop offset="1" stop-color="#ff8060" stop-opacity="0"/></radialGradient>\n'
            '    <radialGradient id="eyeglow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffe14a" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#ff8a1e" stop-opacity="0"/></radialGradient>\n'
            '  </defs>\n',
            place("world2/sky.svg", "sky", "translate(960 0) scale(-1.5 1.5)",
                  "the dusk sky, turned round so the sun sinks behind the boss"),
            '  <!-- the sun\'s glow, wider, so the boss stands out against it -->\n'
            '  <circle cx="680" cy="250" r="190" fill="url(#rim)"/>\n',
            place("world2/mountains.svg", "range", "translate(0 160) scale(1.5)", "the violet range"),
            place("world2/woods_a.svg", "woods", "translate(0 214) scale(1.5)", "the autumn woods"),
            floor_row("world2/floor.svg", "floor", 404, "the path of fallen leaves"),
            calm(416, "#1a0c12", 0.95, "calm"),
            place("boss/boss_idle_0.svg", "boss", "translate(536 50) scale(2.4)", "the boss as a silhouette",
                  ' filter="url(#silhouette)"'),
            '  <!-- what still glows of the boss: its eyes and the fire in its chest -->\n'
            '  <g transform="translate(536 50) scale(2.4) translate(0 12)">\n'
            '    <circle cx="84" cy="86" r="22" fill="url(#eyeglow)" opacity="0.8"/>\n'
            '    <circle cx="84" cy="86" r="5.2" fill="#ffe9a0"/>\n'
            '    <circle cx="66" cy="49" r="9" fill="url(#eyeglow)"/><circle cx="82" cy="49" r="9" fill="url(#eyeglow)"/>\n'
            '    <ellipse cx="66" cy="49" rx="4" ry="3" fill="#ffe14a"/>\n'
            '    <ellipse cx="82" cy="49" rx="4" ry="3" fill="#ffe14a"/>\n'
            '  </g>\n',
            place("actors/runner_land.svg", "hero", "translate(150 226) scale(2)", "the character, ready",
                  drop=True),
        ])
    open(OUT + "dusk.svg", "w").write(dusk)

    cavern = svg(
        "The loading picture of the cavern: the character runs through the third world's crystal cave towards "
        "the portal, which glows violet and lights the rock around it. Drawn at 960 x 540, rasterised at "
        "800 x 450; the lowest fifth stays plain for the loading bar.",
        [
            '  <defs>\n'
            '    <radialGradient id="portal-halo" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#e0a0ff" stop-opacity="0.7"/>'
            '<stop offset="0.5" stop-color="#c04dff" stop-opacity="0.3"/><stop offset="1" stop-color="#c04dff" stop-opacity="0"/></radialGradient>\n'
            '    <radialGradient id="portal-core" cx="0.5" cy="0.55" r="0.5"><stop offset="0" stop-color="#fff4ff"/>'
            '<stop offset="0.35" stop-color="#e8b8ff"/><stop offset="0.8" stop-color="#7a2ad0"/><stop offset="1" stop-color="#3a0a70"/></radialGradient>\n'
            '    <linearGradient id="portal-light" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c04dff" stop-opacity="0.45"/>'
            '<stop offset="1" stop-color="#c04dff" stop-opacity="0"/></linearGradient>\n'
            '  </defs>\n',
            place("world3/sky.svg", "wall", "scale(1.5)", "the cavern's far wall and its glow-worms"),
            place("world3/pillars.svg", "pillars", "translate(0 176) scale(1.5)", "the far stalagmites"),
            place("world3/rocks.svg", "rocks", "translate(0 196) scale(1.5)", "the tumbled boulders"),
            '  <!-- the portal\'s light, behind the near rock -->\n'
            '  <ellipse cx="660" cy="262" rx="230" ry="250" fill="url(#portal-halo)"/>\n',
            place("world3/crystals.svg", "gems", "translate(0 222) scale(1.5)", "crystals on the near rock"),
            floor_row("world3/floor.svg", "floor", 404, "the slabs of the cave floor"),
            '  <!-- the portal casts its colour on the floor before it -->\n'
            '  <ellipse cx="660" cy="410" rx="190" ry="16" fill="#e0a0ff" opacity="0.35"/>\n',
            calm(416, "#0a0e1a", 0.95, "calm"),
            '  <!-- the portal: a violet ring with a white rim, twice as tall as wide, and its swirling heart -->\n'
            '  <g transform="translate(660 262)">\n'
            '    <ellipse rx="82" ry="150" fill="url(#portal-core)"/>\n'
            '    <g fill="none" stroke="#ffffff" stroke-linecap="round" opacity="0.55">\n'
            '      <path d="M-40,-60 C-10,-110 50,-80 40,-20" stroke-width="5"/>\n'
            '      <path d="M40,50 C10,110 -50,80 -40,20" stroke-width="5"/>\n'
            '      <path d="M-20,-10 C-10,-40 25,-30 20,0 C15,25 -15,25 -20,-10" stroke-width="3"/>\n'
            '    </g>\n'
            '    <ellipse rx="82" ry="150" fill="none" stroke="#c04dff" stroke-width="22"/>\n'
            '    <ellipse rx="82" ry="150" fill="none" stroke="#e8b8ff" stroke-width="8"/>\n'
            '    <ellipse rx="94" ry="162" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.9"/>\n'
            '    <ellipse rx="70" ry="138" fill="none" stroke="#ffffff" stroke-width="2.5" opacity="0.7"/>\n'
            '    <g fill="#ffffff">\n'
            '      <path d="M-96,-120 l3,8 8,3 -8,3 -3,8 -3,-8 -8,-3 8,-3 z"/>\n'
            '      <path d="M104,-40 l2.5,6 6,2.5 -6,2.5 -2.5,6 -2.5,-6 -6,-2.5 6,-2.5 z"/>\n'
            '      <path d="M-108,60 l2,5 5,2 -5,2 -2,5 -2,-5 -5,-2 5,-2 z"/>\n'
            '      <path d="M90,110 l3,8 8,3 -8,3 -3,8 -3,-8 -8,-3 8,-3 z"/>\n'
            '    </g>\n'
            '  </g>\n',
            place("actors/runner_run_5.svg", "hero", "translate(250 226) scale(2)", "the character running in",
                  drop=True),
        ])
    open(OUT + "cavern.svg", "w").write(cavern)


if __name__ == "__main__":
    main()
