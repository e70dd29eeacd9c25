// Reads the example maps with an independent KeyValues reader (vdf-parser,
// which keeps repeated keys) and checks their block structure.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vdf = require('vdf-parser');

const mapsDir = process.env.TARNWICK_MAPS_DIR;
assert.ok(mapsDir, 'TARNWICK_MAPS_DIR names the directory of the written maps');

// A key that occurs once reads as its value, a repeated one as an array.
const all = (value) => (value === undefined ? [] : Array.isArray(value) ? value : [value]);

function readMap(name) {
  const text = fs.readFileSync(path.join(mapsDir, name), 'utf8');
  return vdf.parse(text, { types: false, arrayify: true });
}

const number = String.raw`-?(?:\d+\.?\d*|\.\d+)(?:e-?\d+)?`;
const point = String.raw`\(${number} ${number} ${number}\)`;
const planePattern = new RegExp(`^${point} ${point} ${point}$`);
const axisPattern = new RegExp(`^\\[${number} ${number} ${number} ${number}\\] ${number}$`);
const connectionPattern = new RegExp(`^([^,]+),([^,]+),([^,]*),(${number}),(-?\\d+)$`);

function checkSolid(solid, where) {
  assert.equal(typeof solid, 'object', `${where}: a solid is a block`);
  assert.deepEqual(Object.keys(solid).filter((k) => k !== 'side' && k !== 'editor'), [], `${where}: solid keys`);
  const sides = all(solid.side);
  assert.ok(sides.length >= 4, `${where}: a closed solid has at least 4 sides, not ${sides.length}`);
  for (const side of sides) {
    assert.deepEqual(Object.keys(side).sort(), ['lightmapscale', 'material', 'plane', 'uaxis', 'vaxis'], where);
    assert.match(side.plane, planePattern, where);
    assert.match(side.uaxis, axisPattern, where);
    assert.match(side.vaxis, axisPattern, where);
    assert.ok(side.material.length > 0, `${where}: a side names its material`);
    assert.equal(side.lightmapscale, '16', where);
  }
  return all(solid.editor).map((e) => e.groupid);
}

// Checks what every map holds and returns its entities.
function checkMap(name) {
  const map = readMap(name);
  assert.deepEqual(Object.keys(map).sort(), ['entity', 'viewsettings', 'world'].filter((k) => k in map).sort());
  assert.ok(!Array.isArray(map.world), 'one world block');
  assert.ok(!Array.isArray(map.viewsettings), 'one viewsettings block');
  assert.equal(map.world.classname, 'worldspawn');
  assert.equal(map.viewsettings.nGridSpacing, '16');

  const groups = all(map.world.group).map((g) => g.id);
  assert.deepEqual(groups, groups.map((_, i) => String(i)), 'groups are numbered 0, 1, 2, ...');
  const used = [];
  all(map.world.solid).forEach((s, i) => used.push(...checkSolid(s, `world solid ${i + 1}`)));

  const entities = all(map.entity);
  const names = new Set(entities.filter((e) => e.targetname !== undefined).map((e) => e.targetname));
  entities.forEach((entity, i) => {
    const where = `entity ${i + 1}`;
    assert.equal(typeof entity.classname, 'string', `${where}: exactly one classname`);
    all(entity.solid).forEach((s, j) => used.push(...checkSolid(s, `${where} solid ${j + 1}`)));
    used.push(...all(entity.editor).map((e) => e.groupid));
    for (const block of all(entity.connections)) {
      for (const [output, value] of Object.entries(block)) {
        for (const connection of all(value)) {
          const fields = connection.match(connectionPattern);
          assert.ok(fields, `${where}: ${output} "${connection}" has target, input, parameter, delay and times`);
          assert.ok(names.has(fields[1]), `${where}: ${output} targets "${fields[1]}", which no entity is named`);
        }
      }
    }
  });
  for (const id of used) {
    assert.ok(groups.includes(id), `editor group ${id} is declared`);
  }
  return entities;
}

const classCount = (entities, classname) => entities.filter((e) => e.classname === classname).length;

test('the maze map: one player start first, the pieces as detail entities', () => {
  const entities = checkMap('maze.vmf');
  assert.equal(entities[0].classname, 'info_player_start');
  assert.equal(classCount(entities, 'info_player_start'), 1);
  assert.equal(classCount(entities, 'func_detail'), entities.length - 1);
});

test('the game-of-life map: a timer, the cells\' logic, brushes and triggers, the player start last', () => {
  const entities = checkMap('life.vmf');
  assert.equal(classCount(entities, 'logic_timer'), 1);
  assert.equal(entities[entities.length - 1].classname, 'info_player_start');
  assert.equal(classCount(entities, 'info_player_start'), 1);
  const cells = classCount(entities, 'trigger_multiple');
  assert.ok(cells > 0);
  assert.equal(classCount(entities, 'func_brush'), cells);
  for (const e of entities.filter((x) => x.classname === 'func_brush' || x.classname === 'trigger_multiple')) {
    assert.ok(all(e.solid).length > 0, `a ${e.classname} has its solids`);
  }
  const timer = entities.find((e) => e.classname === 'logic_timer');
  assert.equal(all(timer.connections).length, 1, 'the timer has one connections block');
  assert.equal(all(all(timer.connections)[0].OnTimer).length, 3 * cells);
});

test('the reference map: detail entities only, no player start', () => {
  const entities = checkMap('reference.vmf');
  assert.ok(entities.length > 0);
  assert.equal(classCount(entities, 'func_detail'), entities.length);
});
