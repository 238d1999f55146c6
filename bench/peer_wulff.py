#!/usr/bin/python3
"""The peer process of process_bench: the figure tamsel-render --hkl 1 1 1 --net --png draws,
as a user would script it with matplotlib (Debian's python3-matplotlib): the standard projection
of a cubic crystal with 1 1 1 at the centre, the poles of the planes with indices up to 3 and the
labels of the low ones, over a Wulff net of 2° lines with every fifth line thick, into a PNG of
617 × 553 pixels.

    /usr/bin/python3 bench/peer_wulff.py out.png
"""
import itertools
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402


def stereographic(v):
    """Projection units (primitive circle of radius 1) of unit vectors v (n × 3), upper half."""
    return v[:, 0] / (1 + v[:, 2]), v[:, 1] / (1 + v[:, 2])


def net_lines(step=2):
    """The meridians and parallels of the net every `step` degrees, as point arrays."""
    t = np.radians(np.linspace(-90, 90, 181))
    for degrees in range(-90 + step, 90, step):
        a = np.radians(degrees)
        # A meridian: the great circle through the top and bottom of the primitive circle.
        meridian = np.stack([np.cos(t) * np.sin(a), np.sin(t), np.cos(t) * np.cos(a)], axis=1)
        # A parallel: the small circle at latitude a about the vertical axis.
        parallel = np.stack([np.cos(a) * np.sin(t), np.full_like(t, np.sin(a)),
                             np.cos(a) * np.cos(t)], axis=1)
        yield degrees % 10 == 0, meridian
        yield degrees % 10 == 0, parallel


def main(path):
    fig = plt.figure(figsize=(6.17, 5.53), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_aspect("equal")
    ax.axis("off")
    ax.set_xlim(-1.12, 1.12)
    ax.set_ylim(-1.0, 1.0)

    for thick, points in net_lines():
        x, y = stereographic(points)
        ax.plot(x, y, color="0.35" if thick else "0.75", linewidth=0.8 if thick else 0.4)
    ax.plot([-1, 1], [0, 0], color="0.35", linewidth=0.8)
    ax.plot([0, 0], [-1, 1], color="0.35", linewidth=0.8)
    ax.add_patch(plt.Circle((0, 0), 1, fill=False, color="black", linewidth=1))

    # The crystal turned so that 1 1 1 points at the viewer and 1 -1 0 to the right.
    z = np.array([1, 1, 1]) / np.sqrt(3)
    x = np.array([1, -1, 0]) / np.sqrt(2)
    frame = np.stack([x, np.cross(z, x), z])
    for hkl in itertools.product(range(-3, 4), repeat=3):
        h = np.array(hkl, dtype=float)
        if not h.any() or np.gcd.reduce(np.abs(np.array(hkl))) != 1:
            continue
        v = frame @ (h / np.linalg.norm(h))
        if v[2] < -1e-9:
            continue
        px, py = stereographic(v[None, :])
        low = max(abs(i) for i in hkl) <= 1
        ax.plot(px, py, "o", color="black", markersize=4 if low else 2)
        if low:
            ax.annotate(" ".join(str(i) for i in hkl), (px[0], py[0]), xytext=(3, 3),
                        textcoords="offset points", fontsize=7)
    fig.savefig(path, dpi=100)


if __name__ == "__main__":
    main(sys.argv[1])
