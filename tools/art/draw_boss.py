#!/usr/bin/env python3
"""Draws the boss, its fire ball, its beam and its coin as SVG frames into assets/art/boss/.

The boss faces left, towards the runner: a horned lava brute with a glowing core in its chest. Each
frame is one pose; the clips in assets/assets/boss_clips.json put them in order.

    python3 tools/art/draw_boss.py
"""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art", "boss")
INK = "#1c0a10"


def arm(sx, sy, angle, length, width, fill, hand_fill, fist=7.0):
    a = math.radians(angle)
    ex, ey = sx + math.cos(a) * length * 0.55, sy + math.sin(a) * length * 0.55
    bend = math.radians(angle + 25)
    hx, hy = ex + math.cos(bend) * length * 0.5, ey + math.sin(bend) * length * 0.5
    path = f"M{sx:.1f},{sy:.1f} L{ex:.1f},{ey:.1f} L{hx:.1f},{hy:.1f}"
    out = [f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="{width + 5}" stroke-linecap="round" stroke-linejoin="round"/>',
           f'<path d="{path}" fill="none" stroke="{fill}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>',
           f'<circle cx="{hx:.1f}" cy="{hy:.1f}" r="{fist + 2:.1f}" fill="{INK}"/>',
           f'<circle cx="{hx:.1f}" cy="{hy:.1f}" r="{fist:.1f}" fill="{hand_fill}"/>']
    return out, (hx, hy)


def boss(bob=0.0, front=120.0, back=70.0, mouth=0.2, core=0.3, fireball=0.0, tilt=0.0, fade=1.0,
         cracks=0.0, eyes=1.0):
    y = bob
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">',
             '<defs>',
             '<radialGradient id="core" cx="0.5" cy="0.5" r="0.5">'
             f'<stop offset="0" stop-color="#fffbe0" stop-opacity="{min(1, 0.4 + core):.2f}"/>'
             f'<stop offset="0.45" stop-color="#ffb52e" stop-opacity="{min(1, 0.3 + core):.2f}"/>'
             '<stop offset="1" stop-color="#ff3d00" stop-opacity="0"/></radialGradient>',
             '<linearGradient id="hide" x1="0.2" y1="0" x2="0.9" y2="1">'
             '<stop offset="0" stop-color="#a3324a"/><stop offset="1" stop-color="#4a1024"/></linearGradient>',
             '<radialGradient id="ball" cx="0.45" cy="0.45" r="0.55">'
             '<stop offset="0" stop-color="#fffbe0"/><stop offset="0.4" stop-color="#ffd23a"/>'
             '<stop offset="0.8" stop-color="#ff6a00"/><stop offset="1" stop-color="#c81e00" stop-opacity="0.6"/></radialGradient>',
             '</defs>',
             # Set low in its frame, so a fire ball held high stays inside it.
             f'<g opacity="{fade:.2f}" transform="translate(0 12) rotate({tilt:.1f} 86 130)">']
    # The far arm, behind the body.
    back_arm, _ = arm(104, 74 + y, back, 46, 14, "#6d1a30", "#8a2a3e")
    parts += back_arm
    # Legs.
    for lx, ang in ((72, 100), (100, 84)):
        p = f"M{lx},{112 + y} L{lx + math.cos(math.radians(ang)) * 24:.1f},{136}"
        parts += [f'<path d="{p}" fill="none" stroke="{INK}" stroke-width="21" stroke-linecap="round"/>',
                  f'<path d="{p}" fill="none" stroke="#5a1428" stroke-width="16" stroke-linecap="round"/>']
    # Body: a hunched wedge, darker below, lit from the upper left.
    body = (f"M58,{60 + y} C52,{84 + y} 56,{112 + y} 74,{122 + y} L104,{122 + y} "
            f"C122,{112 + y} 126,{84 + y} 118,{58 + y} C108,{40 + y} 72,{40 + y} 58,{60 + y} Z")
    parts.append(f'<path d="{body}" fill="url(#hide)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    # Lava seams.
    seam_op = 0.55 + 0.45 * core
    for d in (f"M66,{72 + y} L76,{84 + y} L70,{98 + y}", f"M110,{70 + y} L102,{86 + y} L112,{100 + y}",
              f"M84,{108 + y} L92,{116 + y}"):
        parts.append(f'<path d="{d}" fill="none" stroke="#ff8a1e" stroke-width="3" stroke-linecap="round" opacity="{seam_op:.2f}"/>')
    # The core in the chest: where the beam comes from.
    r = 12 + 10 * core
    parts.append(f'<circle cx="84" cy="{86 + y}" r="{r + 10:.1f}" fill="url(#core)"/>')
    parts.append(f'<circle cx="84" cy="{86 + y}" r="9" fill="#2a0a12" stroke="{INK}" stroke-width="2"/>')
    parts.append(f'<circle cx="84" cy="{86 + y}" r="{4 + 4 * core:.1f}" fill="#ffe9a0" opacity="{0.5 + 0.5 * core:.2f}"/>')
    # Head, set forward (left), with horns.
    hx, hy = 62, 46 + y
    for horn in (f"M{hx + 6},{hy - 8} C{hx + 2},{hy - 26} {hx + 16},{hy - 34} {hx + 26},{hy - 30} C{hx + 16},{hy - 26} {hx + 14},{hy - 16} {hx + 16},{hy - 8} Z",
                 f"M{hx + 26},{hy - 6} C{hx + 30},{hy - 22} {hx + 44},{hy - 26} {hx + 52},{hy - 18} C{hx + 42},{hy - 16} {hx + 36},{hy - 10} {hx + 36},{hy - 2} Z"):
        parts.append(f'<path d="{horn}" fill="#efe2bf" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    parts.append(f'<ellipse cx="{hx + 18}" cy="{hy + 4}" rx="22" ry="18" fill="#8c2840" stroke="{INK}" stroke-width="4"/>')
    # Brow, eyes, jaw.
    parts.append(f'<path d="M{hx - 2},{hy - 2} L{hx + 30},{hy - 6}" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    for ex in (hx + 4, hx + 20):
        parts.append(f'<ellipse cx="{ex}" cy="{hy + 3}" rx="5" ry="{3.5 * eyes + 0.5:.1f}" fill="#ffe14a" stroke="{INK}" stroke-width="1.5"/>')
    jaw = 4 + 14 * mouth
    parts.append(f'<path d="M{hx - 3},{hy + 12} Q{hx + 10},{hy + 12 + jaw} {hx + 26},{hy + 12} Z" fill="#2a0610" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    if mouth > 0.35:
        parts.append(f'<path d="M{hx + 2},{hy + 12} L{hx + 5},{hy + 17} L{hx + 8},{hy + 12} M{hx + 16},{hy + 12} L{hx + 19},{hy + 17} L{hx + 22},{hy + 12}" fill="#f6f0dc"/>')
        parts.append(f'<ellipse cx="{hx + 11}" cy="{hy + 14 + jaw * 0.4:.1f}" rx="6" ry="{jaw * 0.3:.1f}" fill="#ff7a1a" opacity="0.8"/>')
    # The throwing arm, in front.
    front_arm, hand = arm(68, 70 + y, front, 55, 16, "#9a2e46", "#b8445a", fist=9)
    parts += front_arm
    if fireball > 0:
        fr = 7 + 9 * fireball
        parts.append(f'<circle cx="{hand[0]:.1f}" cy="{hand[1]:.1f}" r="{fr + 4:.1f}" fill="#ff8a00" opacity="0.35"/>')
        parts.append(f'<circle cx="{hand[0]:.1f}" cy="{hand[1]:.1f}" r="{fr:.1f}" fill="url(#ball)" stroke="#7a1800" stroke-width="1.5"/>')
    if cracks > 0:
        for d in (f"M70,{60 + y} L80,{70 + y} L76,{80 + y} L88,{92 + y}", f"M112,{64 + y} L100,{78 + y} L106,{94 + y}",
                  f"M64,{40 + y} L72,{50 + y}"):
            parts.append(f'<path d="{d}" fill="none" stroke="#fff3c0" stroke-width="{2 + 2 * cracks:.1f}" stroke-linecap="round" opacity="{cracks:.2f}"/>')
    parts.append('</g></svg>')
    return "\n".join(parts) + "\n"


def fireball(phase):
    flick = [(0, 0), (3, -2)][phase]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
            '<defs><radialGradient id="b" cx="0.4" cy="0.45" r="0.6"><stop offset="0" stop-color="#fffbe0"/>'
            '<stop offset="0.35" stop-color="#ffd23a"/><stop offset="0.75" stop-color="#ff6a00"/>'
            '<stop offset="1" stop-color="#b01800"/></radialGradient></defs>'
            f'<path d="M26,18 C40,{8 + flick[1]} 60,{20 + flick[0]} 62,32 C60,{44 - flick[0]} 40,{56 - flick[1]} 26,46 Z" fill="#ff5a00" opacity="0.55"/>'
            '<circle cx="24" cy="32" r="17" fill="url(#b)" stroke="#5a1000" stroke-width="2.5"/>'
            '<circle cx="19" cy="27" r="5" fill="#fffdf0" opacity="0.85"/></svg>\n')


def beam(phase):
    # A long bar: 512 wide, the right end at the boss's core. Phase 0 is the thin warning line.
    if phase == 0:
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="32" viewBox="0 0 512 32">'
                '<rect x="0" y="14" width="512" height="4" fill="#ff3d00" opacity="0.7"/>'
                '<rect x="0" y="15" width="512" height="2" fill="#fff2a0"/></svg>\n')
    h = [10, 13][phase - 1]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="32" viewBox="0 0 512 32">'
            '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ff3d00" stop-opacity="0.2"/>'
            '<stop offset="0.3" stop-color="#ffb52e"/><stop offset="0.5" stop-color="#fffbe0"/>'
            '<stop offset="0.7" stop-color="#ffb52e"/><stop offset="1" stop-color="#ff3d00" stop-opacity="0.2"/></linearGradient></defs>'
            f'<rect x="0" y="{16 - h}" width="512" height="{2 * h}" rx="{h}" fill="url(#g)" stroke="#c81e00" stroke-width="1.5"/>'
            f'<rect x="0" y="{16 - h * 0.25:.1f}" width="512" height="{h * 0.5:.1f}" fill="#ffffff" opacity="0.9"/></svg>\n')


def boss_coin(phase):
    w = [1.0, 0.7, 0.25, 0.7][phase]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">'
            '<defs><linearGradient id="c" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#7ff6ff"/>'
            '<stop offset="1" stop-color="#2a7bff"/></linearGradient></defs>'
            f'<g transform="translate(24 24) scale({w:.2f} 1)">'
            '<path d="M0,-21 L18,-8 L12,18 L-12,18 L-18,-8 Z" fill="url(#c)" stroke="#0a1a4a" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M0,-12 L8,-4 L5,10 L-5,10 L-8,-4 Z" fill="#e8fdff" opacity="0.8"/>'
            '<path d="M-6,-2 L0,-8 L6,-2 L0,8 Z" fill="#ffd23a" stroke="#0a1a4a" stroke-width="1.5"/></g></svg>\n')


FRAMES = {
    "boss_idle_0": dict(bob=0, front=110, back=80, mouth=0.2, core=0.3),
    "boss_idle_1": dict(bob=2, front=114, back=84, mouth=0.15, core=0.4),
    "boss_idle_2": dict(bob=3, front=116, back=86, mouth=0.1, core=0.35, eyes=0.3),
    "boss_idle_3": dict(bob=1, front=112, back=82, mouth=0.2, core=0.3),
    "boss_roar_0": dict(bob=-2, front=200, back=-20, mouth=0.8, core=0.6),
    "boss_roar_1": dict(bob=-4, front=210, back=-30, mouth=1.0, core=0.8),
    "boss_throw_0": dict(bob=1, front=-60, back=90, mouth=0.3, core=0.4, fireball=0.4),
    "boss_throw_1": dict(bob=0, front=-90, back=95, mouth=0.5, core=0.5, fireball=0.8),
    "boss_throw_2": dict(bob=-1, front=-110, back=100, mouth=0.6, core=0.5, fireball=1.0),
    "boss_throw_3": dict(bob=2, front=170, back=70, mouth=0.7, core=0.4),
    "boss_throw_4": dict(bob=1, front=140, back=78, mouth=0.3, core=0.3),
    "boss_beam_0": dict(bob=0, front=150, back=30, mouth=0.4, core=0.6),
    "boss_beam_1": dict(bob=-1, front=165, back=15, mouth=0.6, core=0.85),
    "boss_beam_2": dict(bob=-2, front=175, back=5, mouth=0.8, core=1.0),
    "boss_beam_3": dict(bob=-2, front=180, back=0, mouth=1.0, core=1.0),
    "boss_dead_0": dict(bob=0, front=200, back=-30, mouth=1.0, core=1.0, cracks=0.5),
    "boss_dead_1": dict(bob=4, front=150, back=20, mouth=0.9, core=0.8, cracks=1.0, tilt=8),
    "boss_dead_2": dict(bob=10, front=120, back=60, mouth=0.6, core=0.4, cracks=1.0, tilt=20, eyes=0.2, fade=0.75),
    "boss_dead_3": dict(bob=16, front=100, back=80, mouth=0.4, core=0.1, cracks=0.8, tilt=32, eyes=0.0, fade=0.4),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {name + ".svg": boss(**kw) for name, kw in FRAMES.items()}
    files.update({f"fireball_{i}.svg": fireball(i) for i in range(2)})
    files.update({f"beam_{i}.svg": beam(i) for i in range(3)})
    files.update({f"boss_coin_{i}.svg": boss_coin(i) for i in range(4)})
    for name, text in files.items():
        with open(os.path.join(OUT, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
